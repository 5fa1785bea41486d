// The XML of the converted files read as events through expat: element
// starts with their attributes, character data and element ends, by local
// name (a namespace prefix, whatever it is, dropped: files of the same
// schema come with any prefix or none). A document type declaration, and
// with it any entity declaration, is refused before anything of it is
// read: no file the component reads needs one, and it is how entity
// expansion and outside references get in.
#pragma once

#include <string>
#include <string_view>

namespace brevantor::conversion {

class XmlEventHandler {
public:
    virtual ~XmlEventHandler() = default;
    /// attributes: name, value, name, value, …, nullptr (as expat gives them).
    virtual void start(std::string_view localName, const char** attributes) = 0;
    virtual void text(std::string_view characters) = 0;
    virtual void end(std::string_view localName) = 0;
};

/// Why a document was not read.
enum class XmlFailure {
    None,
    Malformed,     // not well-formed XML (or cut off)
    Declarations,  // a document type or entity declaration
};

class XmlEventReader {
public:
    explicit XmlEventReader(XmlEventHandler& handler);
    ~XmlEventReader();
    XmlEventReader(const XmlEventReader&) = delete;
    XmlEventReader& operator=(const XmlEventReader&) = delete;

    /// Reads the whole document; a handler that throws stops the reading
    /// and the exception goes on to the caller.
    XmlFailure read(std::string_view document);

    /// The 1-based line expat is at: of the event being handled, or of the
    /// fault after read() failed.
    std::size_t line() const;

    /// The local name of a qualified name: "ns:Amt" → "Amt".
    static std::string_view localName(const char* name);

private:
    struct Parser;
    Parser* parser_;
};

}  // namespace brevantor::conversion
