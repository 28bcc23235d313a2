// Readable case names for parameterised suites: letters and digits as they stand, every other run
// of characters one '_' ("--seconds -1" names its case "seconds_1"), never empty. GoogleTest
// refuses two cases of a suite with one name, so a clash shows at once.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace testing_support {

inline std::string caseName(std::string_view text) {
    std::string name;
    for (unsigned char c : text) {
        if (std::isalnum(c)) name.push_back(static_cast<char>(c));
        else if (!name.empty() && name.back() != '_') name.push_back('_');
    }
    while (!name.empty() && name.back() == '_') name.pop_back();
    return name.empty() ? "empty" : name;
}

}  // namespace testing_support
