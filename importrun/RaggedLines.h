// The rows of a statement file with more fields than its columns, as the
// road of one file found them: what the command line refuses a posting for
// and the import dialog warns of.
#pragma once

#include "statement/StatementTable.h"

#include <vector>

namespace brevantor::importrun {

struct RaggedLines {
    int columns = 0;                           // the file's columns
    std::vector<statement::RaggedRow> rows;    // in file order, numbered as the whole file's table numbers them
};

}  // namespace brevantor::importrun
