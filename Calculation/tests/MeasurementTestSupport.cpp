// The tag balance check of the report tests, by python3's own HTML parser.
#include "MeasurementTestSupport.h"

#include <TestSupport/ChildProcess.h>
#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

namespace BrimtalTest {

namespace {

const char* const kChecker = R"PY(
import sys
from html.parser import HTMLParser

VOID = {'br', 'img', 'hr', 'meta', 'link', 'input'}
# End tags that HTML lets a fragment leave out: a row or cell ends at the next row, cell or
# table section.
OPTIONAL = {'tr', 'td', 'th'}

class Checker(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.stack = []
        self.problems = []
    def handle_starttag(self, tag, attrs):
        if tag in VOID:
            return
        if tag in ('tr', 'tbody') or tag in ('td', 'th'):
            closers = {'tr': ('tr', 'td', 'th'), 'tbody': ('tr', 'td', 'th'), 'td': ('td', 'th'), 'th': ('td', 'th')}[tag]
            while self.stack and self.stack[-1] in closers and self.stack[-1] in OPTIONAL:
                self.stack.pop()
        self.stack.append(tag)
    def handle_startendtag(self, tag, attrs):
        pass
    def handle_endtag(self, tag):
        if tag in VOID:
            return
        while self.stack and self.stack[-1] != tag and self.stack[-1] in OPTIONAL:
            self.stack.pop()
        if not self.stack or self.stack[-1] != tag:
            self.problems.append('unexpected </%s> with open %s' % (tag, self.stack))
            return
        self.stack.pop()

for index, path in enumerate(sys.argv[1:]):
    checker = Checker()
    checker.feed(open(path, encoding='utf-8').read())
    checker.close()
    if checker.stack:
        checker.problems.append('unclosed %s' % checker.stack)
    for problem in checker.problems:
        print('fragment %d: %s' % (index, problem))
)PY";

} // namespace

std::string tagBalanceProblems(const std::vector<std::string>& fragments)
{
    TestSupport::TempDir dir;
    TestSupport::writeFile(dir / "check.py", kChecker);
    std::vector<std::string> argv{"/usr/bin/python3", (dir / "check.py").string()};
    for (std::size_t i = 0; i < fragments.size(); ++i) {
        const std::string name = (dir / ("fragment" + std::to_string(i) + ".html")).string();
        TestSupport::writeFile(name, fragments[i]);
        argv.push_back(name);
    }
    TestSupport::ChildProcess child = TestSupport::ChildProcess::exec(argv);
    const std::string output = child.readAll();
    const TestSupport::ChildExit end = child.wait();
    if (!end.exited || end.code != 0)
        return "python3 failed: " + output;
    return output;
}

} // namespace BrimtalTest
