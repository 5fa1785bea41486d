// The rows of a statement file with more fields than its rows are expected
// to have, as the road of one file found them: what the command line refuses
// a posting for and the import dialog warns of.
#pragma once

#include "statement/StatementTable.h"

#include <vector>

namespace brevantor::importrun {

struct RaggedLines {
    long long columns = 0;                     // the width the file's rows are expected to have
    std::vector<statement::RaggedRow> rows;    // in file order, numbered as the whole file's table numbers them
};

}  // namespace brevantor::importrun
