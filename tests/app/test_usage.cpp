// The usage summary and the manual page describe the same options and
// environment variables in the same words.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "app/usage.h"

namespace {

// Man page text with the escapes it uses turned back into characters.
std::string Plain(std::string s) {
    const std::pair<std::string, std::string> escapes[] = {{"\\-", "-"}, {"\\e", "\\"}, {"\\(ti", "~"}, {"\\&", ""}};
    for (const auto& [from, to] : escapes) {
        for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) {
            s.replace(at, from.size(), to);
        }
    }
    return s;
}

// The ".TP / .B term / text" entries of one section: term to text.
std::map<std::string, std::string> Entries(const std::string& page, const std::string& section) {
    std::map<std::string, std::string> out;
    std::istringstream in(page);
    std::string line;
    bool inside = false;
    std::string term;
    int expect = 0;  // 1: a term comes next, 2: its text
    while (std::getline(in, line)) {
        if (line.rfind(".SH", 0) == 0) {
            inside = line == ".SH " + section;
            expect = 0;
            continue;
        }
        if (!inside) continue;
        if (line.rfind(".TP", 0) == 0) {
            expect = 1;
        } else if (expect == 1 && line.rfind(".B ", 0) == 0) {
            term = Plain(line.substr(3));
            expect = 2;
        } else if (expect == 2) {
            out[term] = Plain(line);
            expect = 0;
        } else {
            expect = 0;
        }
    }
    return out;
}

std::string ManPage() {
    std::ifstream f(KALVO_MANPAGE);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

TEST(Usage, ManualPageAndHelpAgree) {
    const std::string page = ManPage();
    ASSERT_FALSE(page.empty()) << KALVO_MANPAGE;
    // The summary wraps long meanings: compare with single blanks.
    std::string help;
    for (char c : UsageText()) {
        const bool blank = c == ' ' || c == '\n';
        if (!blank || (!help.empty() && help.back() != ' ')) help += blank ? ' ' : c;
    }

    std::map<std::string, std::string> options = Entries(page, "OPTIONS");
    for (size_t i = 0; i < kOptionHelpCount; ++i) {
        const OptionHelp& o = kOptionHelp[i];
        ASSERT_EQ(options.count(o.form), 1u) << "manual page lacks " << o.form;
        EXPECT_EQ(options[o.form], o.meaning) << o.form;
        EXPECT_NE(help.find(o.form), std::string::npos) << o.form;
        EXPECT_NE(help.find(o.meaning), std::string::npos) << o.form;
        options.erase(o.form);
    }
    // What is left are the print requests; nothing else may be.
    for (const auto& [term, text] : options) EXPECT_EQ(term.rfind("-", 0), 0u) << "only in the manual page: " << term;
    EXPECT_EQ(options.count("-h, --help"), 1u);
    EXPECT_EQ(options.count("-V, --version"), 1u);
    EXPECT_NE(help.find("-h, --help"), std::string::npos);
    EXPECT_NE(help.find("-V, --version"), std::string::npos);

    std::map<std::string, std::string> environment = Entries(page, "ENVIRONMENT");
    EXPECT_EQ(environment.size(), kEnvironmentHelpCount);
    for (size_t i = 0; i < kEnvironmentHelpCount; ++i) {
        const EnvironmentHelp& e = kEnvironmentHelp[i];
        EXPECT_EQ(environment[e.name], e.meaning) << e.name;
        EXPECT_NE(help.find(e.name), std::string::npos) << e.name;
    }
}

TEST(Usage, EveryOptionLetterIsDescribed) {
    // The letters and digits the option parser takes, each in the table once.
    const std::string letters = "0123ABCDEFGHIKLMNPRSTUVWXYZ";
    std::string seen;
    for (size_t i = 0; i < kOptionHelpCount; ++i) seen += kOptionHelp[i].form[1];
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, letters);
}

TEST(Usage, HelpLinesFitAnEightyColumnTerminal) {
    std::istringstream in(UsageText());
    std::string line;
    while (std::getline(in, line)) EXPECT_LE(line.size(), 79u) << line;
    EXPECT_EQ(VersionText().rfind("kalvo ", 0), 0u);
}

}  // namespace
