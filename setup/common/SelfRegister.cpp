/*
 * Loads a library, calls its registration entry and maps the outcome to the SelfRegisterResult
 * codes; once loaded, the library is unloaded on every path.
 */
#include "setup/common/SelfRegister.h"

#include <QFile>

#include <dlfcn.h>

namespace setup_common {

int SelfRegisterDll(const QString& libraryPath) {
    // RTLD_NOW resolves every symbol at load, so a missing dependency shows up here as CannotLoad
    // rather than later inside the call.
    void* library = dlopen(QFile::encodeName(libraryPath).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return CannotLoad;
    using RegisterServer = long (*)();
    auto entry = reinterpret_cast<RegisterServer>(dlsym(library, "DllRegisterServer"));
    if (!entry) {
        dlclose(library);
        return NoEntry;
    }
    const long result = entry();
    dlclose(library);
    return result < 0 ? EntryFailed : Registered;
}

QStringList EngineLibraries() {
    return {QStringLiteral("dao350.dll"),   QStringLiteral("msjet35.dll"),  QStringLiteral("msrd2x35.dll"),
            QStringLiteral("msxbse35.dll"), QStringLiteral("mspdox35.dll"), QStringLiteral("mstext35.dll"),
            QStringLiteral("msexcl35.dll"), QStringLiteral("msltus35.dll")};
}

} // namespace setup_common
