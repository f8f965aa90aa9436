#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <type_traits>
#include <vector>

#include "base/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

/// How every list of the guild window keeps its rows: made from the list's template under its content as the list
/// first needs them, and kept, a shorter list hiding those it does not need; rows destroyed with their list are
/// dropped. A row is its object, or the component that its template's object carries.
namespace ostras {

template <class Row>
Object& GuildRowObject(Row& row) {
    if constexpr (std::is_same_v<Row, Object>)
        return row;
    else
        return row.Owner();
}

/// Grows `rows` to `count` rows under `content` from `make` (which gives the row's object or the row itself), shows
/// the first `count` and hides the rest. Answers how many rows are shown, fewer than `count` only when the content
/// or the template is missing, or the template makes rows without the component.
template <class Row, class Made>
size_t ShowGuildRows(std::vector<Ref<Row>>& rows, size_t count, Object* content,
                     const std::function<Made&(Object&)>& make) {
    std::erase_if(rows, [](const Ref<Row>& row) { return !row; });
    while (rows.size() < count && content && make) {
        Made& made = make(*content);
        Row* row = nullptr;
        if constexpr (std::is_same_v<Made, Row>)
            row = &made;
        else
            row = made.template Get<Row>();
        if (!row) {
            log::Error("[Guild] The row template under '{}' makes rows without the row's component.", content->name);
            break;
        }
        rows.emplace_back(row);
    }
    for (size_t i = 0; i < rows.size(); ++i) GuildRowObject(*rows[i]).SetActive(i < count);
    return std::min(count, rows.size());
}

} // namespace ostras
