#include "platform/dao/IsolatedRead.h"

namespace {

// Runs before main() of every test program: the outside files are read by the tests' reader program,
// since a test program has no reader of its own.
const bool kReaderAtStart = (dao::SetReaderProgram(QStringLiteral(KORVALISTO_TEST_READER)), true);

} // namespace
