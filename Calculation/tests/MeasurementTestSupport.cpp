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

checker = Checker()
checker.feed(open(sys.argv[1], encoding='utf-8').read())
checker.close()
if checker.stack:
    checker.problems.append('unclosed %s' % checker.stack)
print('\n'.join(checker.problems), end='')
)PY";

} // namespace

std::string tagBalanceProblem(const std::string& html)
{
    TestSupport::TempDir dir;
    TestSupport::writeFile(dir / "check.py", kChecker);
    TestSupport::writeFile(dir / "fragment.html", html);
    TestSupport::ChildProcess child = TestSupport::ChildProcess::exec(
        {"/usr/bin/python3", (dir / "check.py").string(), (dir / "fragment.html").string()});
    const std::string output = child.readAll();
    const TestSupport::ChildExit end = child.wait();
    if (!end.exited || end.code != 0)
        return "python3 failed: " + output;
    return output;
}

} // namespace BrimtalTest
