// The component's own host context (ShowForm.cpp): the one a host reaches by
// creating Brevantor.ShowForm, on the process's component registry, with
// message boxes and Qt's wait cursor; created on first use and kept for the
// component's life.
#pragma once

namespace brevantor::host {
class HostContext;
}

namespace brevantor::component {

host::HostContext& componentHost();

}  // namespace brevantor::component
