#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <locale>
#include <string>

#ifndef RAVOL_LOCALE_DIR
#error "CommaLocale.h needs RAVOL_LOCALE_DIR: call ravol_use_comma_locale on the test target"
#endif

namespace ravol::test {

/// Puts the process under a comma-decimal locale while it lives: the C library's locale becomes
/// de_DE.UTF-8, generated into the build tree (cmake/CommaLocale.cmake), and the global C++ locale
/// the classic one with German number punctuation (0,5 and 1.000). Puts back "C" and the classic
/// locale when it goes. A missing locale fails the test: it never skips.
class CommaLocale {
public:
    CommaLocale() {
        ::setenv("LOCPATH", RAVOL_LOCALE_DIR, 1);
        _installed = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
        EXPECT_TRUE(_installed) << "no de_DE.UTF-8 in " << RAVOL_LOCALE_DIR;
        // Built from the classic locale rather than by name: glibc leaks a little at every named
        // C++ locale made under LOCPATH, which the leak checker of the sanitized tests reports.
        std::locale::global(std::locale(std::locale::classic(), new GermanPunctuation));
    }
    ~CommaLocale() {
        std::setlocale(LC_ALL, "C");
        std::locale::global(std::locale::classic());
        ::unsetenv("LOCPATH");
    }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    /// True when the C library's locale is de_DE.UTF-8.
    bool installed() const { return _installed; }

private:
    class GermanPunctuation : public std::numpunct<char> {
    protected:
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };

    bool _installed = false;
};

}  // namespace ravol::test
