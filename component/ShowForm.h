// ShowForm, the one public class of the component (programmatic identifier
// "Brevantor.ShowForm"): Tessiver lets a cashier import a bank statement in
// the modal import dialog and tells the host whether lines were posted.
#pragma once

#include <QString>

#include <cstdint>

namespace brevantor::host {
class HostContext;
}

namespace brevantor::component {

class ShowForm {
public:
    static constexpr const char* kProgId = "Brevantor.ShowForm";
    static constexpr const char* kClassId = "{5B0E6C2A-94D1-4F3E-8A27-C1D96E4B7F30}";
    static constexpr const char* kApplicationTitle = "Brevantor";

    // Uses the component's own host context and message boxes.
    ShowForm();
    // Uses the given host context (a host that links the component directly,
    // tests); its message service shows the messages.
    explicit ShowForm(host::HostContext& host);
    ~ShowForm();
    ShowForm(const ShowForm&) = delete;
    ShowForm& operator=(const ShowForm&) = delete;

    // Shows a fresh import dialog modally, preselecting the account whose
    // FItemID is lngItemID unless it is -1. Returns "True" when lines were
    // posted before "关闭(&C)", "False" when none were, and "" when the
    // dialog was closed by its title bar. Needs a QApplication on the
    // calling thread; a failure the dialog does not handle itself throws.
    QString Tessiver(std::int32_t lngItemID);

    // ShowForm objects alive in the process (for can-unload-now).
    static int liveObjects();

    // Lets go of the suite objects the component keeps for its life, as its
    // unloading would: a host that ends calls it while its QApplication and
    // the suite are still alive, so that nothing of the suite is left for the
    // program's exit.
    static void releaseComponentHost();

private:
    host::HostContext* host_;
};

}  // namespace brevantor::component
