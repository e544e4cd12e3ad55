/*
 * Keeps the one installed hook in a function-local static; an empty hook lets every write through.
 */
#include "base/FileFaultHook.h"

namespace fileio {
namespace {

WriteHook& hook() {
    static WriteHook installed;
    return installed;
}

} // namespace

void setWriteHook(WriteHook installed) {
    hook() = std::move(installed);
}

bool writeAllowed(const QString& path) {
    return !hook() || hook()(path);
}

} // namespace fileio
