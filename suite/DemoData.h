// Demo data that fits the sample statement samples/bank-statement-2003-06.csv
// (seven columns: date 20030619, summary, account number, counterparty,
// currency, settlement such as 支票-5, signed amount): June 2003 as the
// current period of 12, two bank accounts, the settlement types 支票, 电汇 and
// 汇兑, a user, and the scheme "工行标准" that reads that layout.
#pragma once

namespace brevantor::suite {

class Store;

// Adds the demo data, or brings it back where it was changed; other data stays.
void addDemoData(Store& store);

}  // namespace brevantor::suite
