#pragma once

#include <locale>
#include <string>

namespace lanthorn::test {

/// While it lives, the C library and new C++ streams write one and a half as "1,5". Throws when the switch does not
/// take effect, so that no test passes without it.
class CommaLocale {
public:
    CommaLocale();
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;
    ~CommaLocale();

private:
    std::string m_previousName;
    std::locale m_previousStreamLocale;
};

}  // namespace lanthorn::test
