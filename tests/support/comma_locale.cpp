#include "support/comma_locale.h"

#include <clocale>
#include <cstdlib>
#include <stdexcept>

namespace lanthorn::test {
namespace {

struct CommaPunctuation : std::numpunct<char> {
    /// The reference count of 1 keeps locales from deleting it.
    CommaPunctuation() : numpunct(1) {}
    char do_decimal_point() const override { return ','; }
};

}  // namespace

CommaLocale::CommaLocale() : m_previousName(std::setlocale(LC_ALL, nullptr)) {
    // The build compiles this locale, as a machine need not have any installed.
    setenv("LOCPATH", LANTHORN_LOCALE_DIR, 1);
    std::setlocale(LC_ALL, "de_DE");
    unsetenv("LOCPATH");
    if (*std::localeconv()->decimal_point != ',') throw std::runtime_error("no de_DE locale in " LANTHORN_LOCALE_DIR);

    static CommaPunctuation punctuation;
    std::locale::global(std::locale(std::locale::classic(), &punctuation));
}

CommaLocale::~CommaLocale() {
    std::locale::global(m_previousStreamLocale);
    std::setlocale(LC_ALL, m_previousName.c_str());
}

}  // namespace lanthorn::test
