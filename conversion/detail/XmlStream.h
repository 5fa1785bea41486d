// XML read by expat as it arrives, the one XML reader of the converted
// files (a workbook's parts as they are inflated, Excel 2003 XML
// spreadsheets, camt.053 statements): the handler sees elements by their
// local names ("x:c" and "c" alike, whatever the prefix) and text in pieces. A document type declaration is
// refused outright, so that no entity can be declared, let alone expand: a
// text using an entity other than the five of XML is not well-formed, like
// any other fault of the markup. A handler that must stop the reading
// (a bound passed, a cell refused) throws; the exception is carried past
// expat's C frames and rethrown by feed().
#pragma once

#include <exception>
#include <string_view>

struct XML_ParserStruct;

namespace brevantor::conversion {

/// The attributes of an element as expat gives them: name, value, … , null.
class XmlAttributes {
public:
    explicit XmlAttributes(const char** pairs) : pairs_(pairs) {}
    /// The value of the attribute whose local name is name and which has a
    /// prefix when prefixed is true (r:id) or none when false (r); null when
    /// there is none.
    const char* value(std::string_view name, bool prefixed = false) const;
    /// The value of the attribute whose local name is name, with any prefix
    /// or none; null when there is none.
    const char* anyValue(std::string_view name) const;
    /// The pairs themselves, for a reader that takes several in one pass.
    const char** pairs() const { return pairs_; }

private:
    const char** pairs_;
};

/// What a reader of one part does with its elements.
class XmlHandler {
public:
    virtual ~XmlHandler() = default;
    virtual void start(std::string_view name, const XmlAttributes& attributes) = 0;
    virtual void end(std::string_view name) = 0;
    virtual void text(std::string_view piece) = 0;
};

class XmlStream {
public:
    explicit XmlStream(XmlHandler& handler);
    ~XmlStream();
    XmlStream(const XmlStream&) = delete;
    XmlStream& operator=(const XmlStream&) = delete;

    /// The next bytes of the document (last: there are no more). Returns
    /// false when the markup is not well-formed or declares a document type;
    /// rethrows what a handler threw.
    bool feed(const char* bytes, std::size_t size, bool last);

    /// Whether feed() returned false for a document type declaration.
    bool refusedDocumentType() const { return refused_; }

    /// The 1-based line expat is at: of the event being handled, or of the
    /// fault after feed() returned false.
    std::size_t line() const;

private:
    static void onStart(void* self, const char* name, const char** attributes);
    static void onEnd(void* self, const char* name);
    static void onText(void* self, const char* text, int length);
    static void onDoctype(void* self, const char*, const char*, const char*, int);
    void stop();

    XmlHandler& handler_;
    XML_ParserStruct* parser_;
    std::exception_ptr thrown_;
    bool refused_ = false;
};

/// The local name of a qualified one: "x:row" → "row".
std::string_view localXmlName(const char* name);

}  // namespace brevantor::conversion
