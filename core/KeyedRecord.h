// A record of the suite's keyed-record library: named values in the order
// they were first set. Setting stores a copy, so a value read from a record
// set's current row stays as it was when set, whatever the record set does
// afterwards.
//
// A posting builds a million records with the same seven names, so a record
// is cheap to copy from a template: the names are an implicitly shared list
// (a copy shares it until a new name is added) and the values of the first
// few names live inside the record, without an allocation of their own.
#pragma once

#include "core/Variant.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstddef>
#include <span>
#include <utility>
#include <vector>

namespace brevantor::core {

class KeyedRecord {
public:
    KeyedRecord() = default;
    // A record of the given names, each set to the value at its place, moved
    // out of `values` (as many as there are names, no name twice): the way to
    // build many records alike, which then share one list of names.
    KeyedRecord(const QStringList& names, std::span<Variant> values) : names_(names), count_(values.size()) {
        for (std::size_t i = 0; i < values.size(); ++i) slot(i) = std::move(values[i]);
    }

    // Stores a copy of value under name, replacing an earlier value of that name.
    void set(const QString& name, Variant value) {
        const qsizetype at = indexOf(name);
        if (at >= 0) {
            slot(static_cast<std::size_t>(at)) = std::move(value);
            return;
        }
        names_.append(name);
        if (count_ < kInline)
            inline_[count_] = std::move(value);
        else
            more_.push_back(std::move(value));
        ++count_;
    }

    // The value stored under name; null when none is.
    Variant get(const QString& name) const {
        const qsizetype at = indexOf(name);
        return at >= 0 ? value(static_cast<std::size_t>(at)) : Variant();
    }

    bool contains(const QString& name) const { return indexOf(name) >= 0; }

    // Names and values in the order the names were first set.
    std::size_t size() const { return count_; }
    const QString& name(std::size_t i) const { return names_.at(static_cast<qsizetype>(i)); }
    const Variant& value(std::size_t i) const { return i < kInline ? inline_[i] : more_[i - kInline]; }

    // The place of name, -1 when it holds none.
    qsizetype indexOf(const QString& name) const {
        // Names set from the same QString share its characters: a pointer
        // comparison finds them without comparing texts.
        for (qsizetype i = 0; i < names_.size(); ++i) {
            const QString& held = names_.at(i);
            if (held.constData() == name.constData() && held.size() == name.size()) return i;
        }
        return names_.indexOf(name);
    }

private:
    static constexpr std::size_t kInline = 8;
    Variant& slot(std::size_t i) {
        if (i < kInline) return inline_[i];
        if (more_.size() <= i - kInline) more_.resize(i - kInline + 1);
        return more_[i - kInline];
    }

    QStringList names_;
    std::array<Variant, kInline> inline_;
    std::vector<Variant> more_;  // values beyond the first kInline
    std::size_t count_ = 0;
};

}  // namespace brevantor::core
