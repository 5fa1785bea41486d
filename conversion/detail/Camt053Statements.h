// The reading of ISO 20022 camt.053 bank-to-customer statements (versions
// .001.02 to .001.13, told by the document's namespace): each statement's
// account (Acct/Id, IBAN or other), its number (LglSeqNb, else
// ElctrncSeqNb, else Id) and its booked entries (Ntry). An entry is one row
// with its own amount, or, when it carries several transaction details or
// is a batch (NtryDtls/Btch), one row per detail with the detail's own
// amount and no row for the total. The versions differ in small ways, all
// taken: the status as <Sts>BOOK</Sts> or <Sts><Cd>BOOK</Cd></Sts>; the
// related parties' names as Dbtr/Nm or Dbtr/Pty/Nm; a detail's amount as
// AmtDtls/TxAmt/Amt or Amt; dates as Dt or DtTm (the date taken as written,
// whatever the zone). With RvslInd true, CdtDbtInd already gives the side
// the reversal takes effect on. Entries of another status (pending,
// information) are not statement lines and are left out.
//
// The columns (StatementEntry.h): the type code is the domain, family and
// sub-family codes joined by "-" (PMNT-RCDT-ESCT), else the proprietary
// code; the customer's reference the detail's EndToEndId; the bank's
// reference the detail's or the entry's AcctSvcrRef; the narrative the
// unstructured remittance lines (Ustrd) joined by a blank, else the
// additional information of the detail or the entry; the counterparty the
// debtor of money in and the creditor of money out, with their account.
#pragma once

#include "conversion/Mt940Messages.h"

#include <functional>
#include <string>
#include <string_view>

namespace brevantor::conversion {

/// Whether a file's first bytes look like a camt.053 document: its
/// namespace or its BkToCstmrStmt element.
bool looksLikeCamt053(std::string_view firstBytes);

/// Reads the statements of document (XML in an encoding expat reads) and
/// hands each row's entry to sink. Throws ConversionError naming path: a
/// document that is not well-formed (the line), a document type or entity
/// declaration, a version it does not know whose elements are no statement
/// (naming the version), an amount that is no number and a date that is no
/// date (the line), a detail of a batch without an amount.
void readCamt053Statements(std::string_view document, const std::string& path, const StatementEntrySink& sink);

/// The same for a document read in pieces: pieces hands each to the
/// function it is given, the last with true.
using FilePieces = std::function<void(const std::function<void(std::string_view piece, bool last)>&)>;
void readCamt053Statements(const FilePieces& pieces, const std::string& path, const StatementEntrySink& sink);

}  // namespace brevantor::conversion
