#pragma once

#include <QString>

#include <algorithm>
#include <optional>
#include <vector>

// Orders records by their creation date text, compared character by character from the
// greatest to the smallest, so that dates written year first come most recent first. Records
// without a creation date cannot be placed among the others: they go after every dated one.
// Records with equal keys keep the order they came in.
namespace MostRecentFirst {

inline bool before(const std::optional<QString>& left, const std::optional<QString>& right) {
    if (!left || !right)
        return left && !right;
    return QString::compare(*left, *right, Qt::CaseSensitive) > 0;
}

// `keyOf(record)` gives the record's creation date text (QString or std::optional<QString>).
template <typename T, typename KeyOf> void sort(std::vector<T>& records, KeyOf keyOf) {
    std::stable_sort(records.begin(), records.end(), [&keyOf](const T& left, const T& right) {
        return before(std::optional<QString>(keyOf(left)), std::optional<QString>(keyOf(right)));
    });
}

} // namespace MostRecentFirst
