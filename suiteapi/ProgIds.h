// The programmatic identifiers of the suite's classes that the component
// creates.
#pragma once

namespace brevantor::suiteapi::progid {

// Keys under which ComponentRegistry finds a class's factory. Its map compares whole QStrings,
// case included, so registration and creation must use the same spelling; a key without a class
// makes create fail with error 429.
inline constexpr const char* kGLData = "Sorrelgate.GLData";
inline constexpr const char* kCMData = "Velmorran.CMData";
inline constexpr const char* kSystemInfo = "Halvermoor.SystemInfo";
inline constexpr const char* kSettTypeInfo = "Quillastor.SettTypeInfo";
inline constexpr const char* kShareProps = "Dunmereth.ShareProps";
inline constexpr const char* kClientBase = "Olvistane.ClientBase";
inline constexpr const char* kAppPub = "Pyrewick.AppPub";
inline constexpr const char* kImportInfo = "Ferrowind.ImportInfo";
inline constexpr const char* kImportUpdate = "Ferrowind.ImportUpdate";
inline constexpr const char* kBankNoteUpdate = "Ferrowind.BankNoteUpdate";
// Registered apart from kBankNoteUpdate, so a registry can hold one without the other.
inline constexpr const char* kBankNoteReview = "Ferrowind.BankNoteReview";
inline constexpr const char* kBankNoteUndo = "Ferrowind.BankNoteUndo";

}  // namespace brevantor::suiteapi::progid
