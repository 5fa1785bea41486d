// The XML event reader on expat; see XmlEvents.h.
#include "conversion/detail/XmlEvents.h"

#include <cstring>
#include <exception>
#include <expat.h>
#include <limits>

namespace brevantor::conversion {

// Runs a document through expat and passes its elements and text to a handler. A C++ exception
// must not unwind through expat's C code, so the element and text callbacks catch it, keep it in
// failure and stop the parser, and read throws it again once XML_Parse has returned. A doctype or
// entity declaration stops the parse as well and leaves its mark in declarations.
struct XmlEventReader::Parser {
    XML_Parser xml = nullptr;
    XmlEventHandler* handler = nullptr;
    bool declarations = false;
    std::exception_ptr failure;

    static Parser& of(void* data) { return *static_cast<Parser*>(data); }

    // XML_FALSE makes the stop final: the parse cannot be resumed, and XML_Parse reports an error.
    void stop() { XML_StopParser(xml, XML_FALSE); }

    static void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char** attributes) {
        Parser& p = of(data);
        try {
            p.handler->start(localName(name), attributes);
        } catch (...) {
            p.failure = std::current_exception();
            p.stop();
        }
    }
    static void XMLCALL onEnd(void* data, const XML_Char* name) {
        Parser& p = of(data);
        try {
            p.handler->end(localName(name));
        } catch (...) {
            p.failure = std::current_exception();
            p.stop();
        }
    }
    static void XMLCALL onText(void* data, const XML_Char* characters, int length) {
        Parser& p = of(data);
        try {
            p.handler->text(std::string_view(characters, static_cast<std::size_t>(length)));
        } catch (...) {
            p.failure = std::current_exception();
            p.stop();
        }
    }
    static void XMLCALL onDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
        Parser& p = of(data);
        p.declarations = true;
        p.stop();
    }
    static void XMLCALL onEntity(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                 const XML_Char*, const XML_Char*, const XML_Char*) {
        Parser& p = of(data);
        p.declarations = true;
        p.stop();
    }
};

XmlEventReader::XmlEventReader(XmlEventHandler& handler) : parser_(new Parser) {
    parser_->handler = &handler;
    parser_->xml = XML_ParserCreate(nullptr);
    // The destructor does not run when a constructor throws, so parser_ is freed by hand here.
    if (!parser_->xml) {
        delete parser_;
        throw std::bad_alloc();
    }
    XML_SetUserData(parser_->xml, parser_);
    XML_SetElementHandler(parser_->xml, &Parser::onStart, &Parser::onEnd);
    XML_SetCharacterDataHandler(parser_->xml, &Parser::onText);
    XML_SetStartDoctypeDeclHandler(parser_->xml, &Parser::onDoctype);
    XML_SetEntityDeclHandler(parser_->xml, &Parser::onEntity);
    XML_SetParamEntityParsing(parser_->xml, XML_PARAM_ENTITY_PARSING_NEVER);
}

XmlEventReader::~XmlEventReader() {
    XML_ParserFree(parser_->xml);
    delete parser_;
}

XmlFailure XmlEventReader::read(std::string_view document) {
    constexpr std::size_t kPiece = std::size_t(1) << 26;  // expat takes an int length
    bool ok = true;
    // Runs at least once, so that an empty document also gets its final call and is reported as
    // malformed. A document of 150 MiB goes in as pieces of 64, 64 and 22 MiB, the last one marked
    // final.
    do {
        const std::size_t length = std::min(document.size(), kPiece);
        const bool last = length == document.size();
        ok = XML_Parse(parser_->xml, document.data(), static_cast<int>(length), last ? XML_TRUE : XML_FALSE) ==
             XML_STATUS_OK;
        document.remove_prefix(length);
    } while (ok && !document.empty());
    // A stop from a callback also makes ok false, so the two causes kept in Parser are looked at
    // before the document is called malformed.
    if (parser_->failure) std::rethrow_exception(parser_->failure);
    if (parser_->declarations) return XmlFailure::Declarations;
    return ok ? XmlFailure::None : XmlFailure::Malformed;
}

// After a failed read this is the line where expat stopped.
std::size_t XmlEventReader::line() const { return static_cast<std::size_t>(XML_GetCurrentLineNumber(parser_->xml)); }

// "ss:Row" gives "Row". The view points into the name passed in, which for a callback lasts only
// as long as the call.
std::string_view XmlEventReader::localName(const char* name) {
    const char* colon = std::strrchr(name, ':');
    return colon ? std::string_view(colon + 1) : std::string_view(name);
}

}  // namespace brevantor::conversion
