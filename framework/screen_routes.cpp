/*
 * Keeps one copied table of screen rows and answers lookups by scanning it in table order. Before
 * an install the table is empty, so lookups take their not-found answers. The activity chain is
 * rebuilt and sorted on each request, and the next-button lookup walks that result. Row pointers
 * and the span refer into the table, so another install can leave them dangling.
 */
#include "framework/screen_routes.h"

#include <algorithm>

namespace framework {
namespace {
std::vector<ScreenRow> g_rows;

const ScreenRow* rowOf(Screen screen) {
    for (const ScreenRow& row : g_rows)
        if (row.screen == screen) return &row;
    return nullptr;
}
}  // namespace

void ScreenRoutes::install(std::span<const ScreenRow> rows) { g_rows.assign(rows.begin(), rows.end()); }

std::span<const ScreenRow> ScreenRoutes::rows() { return g_rows; }

engine::RefPtr<engine::Scene> ScreenRoutes::create(Screen screen) {
    const ScreenRow* row = rowOf(screen);
    return row && row->factory ? row->factory() : nullptr;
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

std::vector<const ScreenRow*> ScreenRoutes::activities() {
    std::vector<const ScreenRow*> chain;
    for (const ScreenRow& row : g_rows)
        if (chainIndexOf(row.screen) >= 0) chain.push_back(&row);
    // Sorting by screen value gives chain order even when the table lists the activities
    // otherwise.
    std::sort(chain.begin(), chain.end(), [](const ScreenRow* a, const ScreenRow* b) { return a->screen < b->screen; });
    return chain;
}

Screen ScreenRoutes::nextAlongChain(Screen activity) {
    const std::vector<const ScreenRow*> chain = activities();
    // Writing i + 1 < size avoids the underflow of size - 1 on an empty chain.
    for (size_t i = 0; i + 1 < chain.size(); ++i)
        if (chain[i]->screen == activity) return chain[i + 1]->screen;
    return Screen::MainMenu;
}

}  // namespace framework
