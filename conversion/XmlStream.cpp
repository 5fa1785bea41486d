// Expat behind XmlStream; see XmlStream.h.
#include "conversion/detail/XmlStream.h"

#include <expat.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace brevantor::conversion {

// Feeds bytes to expat and passes its events to an XmlHandler, with element names stripped of
// their prefix. The static callbacks find their stream through expat's user data. Exceptions must
// not unwind through expat's C code, so a callback keeps one in thrown_ and stops the parser, and
// feed rethrows it once XML_Parse has returned. A document type declaration sets refused_, which
// makes feed return false from then on.
std::string_view localXmlName(const char* name) {
    // One pass: every element and attribute name comes through here.
    const char* local = name;
    const char* at = name;
    for (; *at; ++at)
        if (*at == ':') local = at + 1;
    return std::string_view(local, static_cast<std::size_t>(at - local));
}

const char* XmlAttributes::value(std::string_view name, bool prefixed) const {
    // Expat's array alternates names and values and ends with a null name.
    for (const char** pair = pairs_; *pair; pair += 2) {
        const std::string_view local = localXmlName(pair[0]);
        // The local part starts past pair[0] only if a colon was found, so with prefixed true
        // "ss:Index" can match and a plain "Index" is skipped.
        if ((local.data() != pair[0]) != prefixed) continue;
        if (local == name) return pair[1];
    }
    return nullptr;
}

const char* XmlAttributes::anyValue(std::string_view name) const {
    for (const char** pair = pairs_; *pair; pair += 2)
        if (localXmlName(pair[0]) == name) return pair[1];
    return nullptr;
}

XmlStream::XmlStream(XmlHandler& handler) : handler_(handler), parser_(XML_ParserCreate(nullptr)) {
    if (!parser_) throw std::bad_alloc();
    XML_SetUserData(parser_, this);
    XML_SetElementHandler(parser_, &XmlStream::onStart, &XmlStream::onEnd);
    XML_SetCharacterDataHandler(parser_, &XmlStream::onText);
    XML_SetStartDoctypeDeclHandler(parser_, &XmlStream::onDoctype);
    // No external DTD or entity is ever fetched.
    XML_SetParamEntityParsing(parser_, XML_PARAM_ENTITY_PARSING_NEVER);
}

XmlStream::~XmlStream() { XML_ParserFree(parser_); }

std::size_t XmlStream::line() const { return static_cast<std::size_t>(XML_GetCurrentLineNumber(parser_)); }

// XML_FALSE makes the stop final: the parser cannot be resumed, and XML_Parse reports an error.
void XmlStream::stop() { XML_StopParser(parser_, XML_FALSE); }

void XmlStream::onStart(void* self, const char* name, const char** attributes) {
    auto* stream = static_cast<XmlStream*>(self);
    try {
        stream->handler_.start(localXmlName(name), XmlAttributes(attributes));
    } catch (...) {
        stream->thrown_ = std::current_exception();
        stream->stop();
    }
}

void XmlStream::onEnd(void* self, const char* name) {
    auto* stream = static_cast<XmlStream*>(self);
    try {
        stream->handler_.end(localXmlName(name));
    } catch (...) {
        stream->thrown_ = std::current_exception();
        stream->stop();
    }
}

// Expat may split one run of text over several calls, so a handler has to join the pieces itself.
void XmlStream::onText(void* self, const char* text, int length) {
    auto* stream = static_cast<XmlStream*>(self);
    try {
        stream->handler_.text(std::string_view(text, static_cast<std::size_t>(length)));
    } catch (...) {
        stream->thrown_ = std::current_exception();
        stream->stop();
    }
}

void XmlStream::onDoctype(void* self, const char*, const char*, const char*, int) {
    auto* stream = static_cast<XmlStream*>(self);
    // Entities are declared inside the document type, so stopping at its start comes before any
    // such declaration is read.
    stream->refused_ = true;
    stream->stop();
}

bool XmlStream::feed(const char* bytes, std::size_t size, bool last) {
    if (refused_) return false;
    // expat takes int lengths; the pieces fed are far smaller, but a caller
    // may hand a whole part.
    constexpr std::size_t kMostPiece = std::size_t(1) << 30;
    // The body runs once even for size 0, so an empty last piece still tells expat that the
    // document has ended.
    do {
        const std::size_t piece = std::min(size, kMostPiece);
        // Only the closing piece is final: 2.5 GiB goes in as 1, 1 and 0.5 GiB, the third marked
        // final if last is set.
        const bool final = last && piece == size;
        const XML_Status status = XML_Parse(parser_, bytes, static_cast<int>(piece), final ? 1 : 0);
        // Comes before the status check, because a stopped parser also reports an error and the
        // handler's exception would be lost as a plain false.
        if (thrown_) std::rethrow_exception(thrown_);
        if (status != XML_STATUS_OK || refused_) return false;
        bytes += piece;
        size -= piece;
    } while (size > 0);
    return true;
}

}  // namespace brevantor::conversion
