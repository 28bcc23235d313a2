/*
 * Looks screens up in one installed table, using the enum value as the row index. Lookups through
 * rowOf give null, or an empty name, for a value outside the table, which before install is every
 * value.
 */
#include "framework/screen_routes.h"

#include <cassert>

namespace framework {
namespace {
// A view, not a copy: the installed rows must outlive every lookup.
std::span<const ScreenRow> g_rows;

const ScreenRow* rowOf(Screen screen) {
    const auto i = static_cast<size_t>(screen);
    return i < g_rows.size() ? &g_rows[i] : nullptr;
}
}  // namespace

void ScreenRoutes::install(std::span<const ScreenRow> rows) {
    // Indexing relies on this order; the check vanishes when asserts are compiled out.
    for (size_t i = 0; i < rows.size(); ++i) assert(static_cast<size_t>(rows[i].screen) == i && "rows in Screen order");
    g_rows = rows;
}

std::span<const ScreenRow> ScreenRoutes::rows() { return g_rows; }

engine::RefPtr<engine::Scene> ScreenRoutes::create(Screen screen) {
    const ScreenRow* row = rowOf(screen);
    return row && row->factory ? row->factory() : nullptr;
}

bool ScreenRoutes::isBuilt(Screen screen) {
    const ScreenRow* row = rowOf(screen);
    return row && row->factory;
}

const char* ScreenRoutes::className(Screen screen) {
    const ScreenRow* row = rowOf(screen);
    return row ? row->className : "";
}

const ScreenRow* ScreenRoutes::byStartName(std::string_view name) {
    for (const ScreenRow& row : g_rows)
        if (name == row.startName) return &row;
    return nullptr;
}

}  // namespace framework
