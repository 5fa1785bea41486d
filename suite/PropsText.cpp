// Reading and writing the properties text.
#include "suite/detail/PropsText.h"

#include "suite/detail/SuiteError.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace brevantor::suite {

// Writes the store and user as compact JSON and reads them back, refusing a text that gives no
// string for the store.
QString PropsText::toText() const {
    QJsonObject object{{"store", store}, {"user", user}};
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

PropsText PropsText::parse(const QString& text) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject() || !document.object()["store"].isString())
        raise(kBadProperties, "PropsString", "属性串无效，无法找到套件的存储。");
    const QJsonObject object = document.object();
    // A user that is missing or not a string reads as the empty text; unlike the store, it raises
    // nothing.
    return {object["store"].toString(), object["user"].toString()};
}

}  // namespace brevantor::suite
