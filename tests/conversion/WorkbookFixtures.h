// Small .xlsx workbooks made by the tests with libzip, part by part, so that
// every case (cells of each kind, merged ranges, two sheets, a damaged
// archive, a zip bomb, an encrypted entry) is a few kilobytes written where
// the test can see it.
#pragma once

#include <zip.h>

#include <map>
#include <string>
#include <vector>

namespace brevantor::conversion::testing {

using Parts = std::map<std::string, std::string>;

inline const char* const kXmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

/// The package parts around the given worksheets (name, sheet XML), with
/// shared strings and styles when given.
inline Parts workbookParts(const std::vector<std::pair<std::string, std::string>>& sheets,
                           const std::vector<std::string>& sharedStrings = {}, const std::string& styles = {}) {
    Parts parts;
    parts["[Content_Types].xml"] =
        std::string(kXmlHead) + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>";
    parts["_rels/.rels"] =
        std::string(kXmlHead) +
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
        "Target=\"xl/workbook.xml\"/></Relationships>";
    std::string workbook = std::string(kXmlHead) +
                           "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                           "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>";
    std::string rels = std::string(kXmlHead) +
                       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    const std::string type = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        workbook += "<sheet name=\"" + sheets[i].first + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        rels += "<Relationship Id=\"rId" + n + "\" Type=\"" + type + "worksheet\" Target=\"worksheets/sheet" + n +
                ".xml\"/>";
        parts["xl/worksheets/sheet" + n + ".xml"] =
            std::string(kXmlHead) + "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" +
            sheets[i].second + "</worksheet>";
    }
    workbook += "</sheets></workbook>";
    if (!sharedStrings.empty()) {
        rels += "<Relationship Id=\"rIdS\" Type=\"" + type + "sharedStrings\" Target=\"sharedStrings.xml\"/>";
        std::string sst =
            std::string(kXmlHead) + "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
        for (const std::string& item : sharedStrings) sst += "<si>" + item + "</si>";
        parts["xl/sharedStrings.xml"] = sst + "</sst>";
    }
    if (!styles.empty()) {
        rels += "<Relationship Id=\"rIdY\" Type=\"" + type + "styles\" Target=\"/xl/styles.xml\"/>";
        parts["xl/styles.xml"] = std::string(kXmlHead) +
                                 "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" +
                                 styles + "</styleSheet>";
    }
    parts["xl/workbook.xml"] = workbook;
    parts["xl/_rels/workbook.xml.rels"] = rels + "</Relationships>";
    return parts;
}

/// Writes parts as a zip archive at path; with password, every entry is
/// encrypted (AES-128). Returns false when libzip refuses.
inline bool writeArchive(const std::string& path, const Parts& parts, const char* password = nullptr) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) return false;
    for (const auto& [name, bytes] : parts) {
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            zip_discard(archive);
            return false;
        }
        if (password &&
            zip_file_set_encryption(archive, static_cast<zip_uint64_t>(index), ZIP_EM_AES_128, password) != 0) {
            zip_discard(archive);
            return false;
        }
    }
    return zip_close(archive) == 0;
}

}  // namespace brevantor::conversion::testing
