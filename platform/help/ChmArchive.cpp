/*
 * Wraps a chmlib handle. open replaces any earlier file, and lookups add the leading slash that
 * chmlib object paths need. contains, read and files answer false or empty while no file is open.
 */
#include "platform/help/ChmArchive.h"

#include <QFile>

#include <chm_lib.h>

namespace help {
namespace {

// "Inhalt.htm" becomes "/Inhalt.htm"; "/bilder/a.png" is kept as it is.
QByteArray objectName(const QString& name) {
    QByteArray n = name.toUtf8();
    if (!n.startsWith('/'))
        n.prepend('/');
    return n;
}

// Enumeration callback. It keeps plain files, drops the names under "/#" and "/$" that hold the
// archive's system data, and always continues, so every file is visited.
int collect(struct chmFile*, struct chmUnitInfo* unit, void* context) {
    const QString path = QString::fromUtf8(unit->path);
    if ((unit->flags & CHM_ENUMERATE_FILES) && !path.startsWith(u"/#") && !path.startsWith(u"/$"))
        static_cast<QStringList*>(context)->append(path);
    return CHM_ENUMERATOR_CONTINUE;
}

} // namespace

ChmArchive::~ChmArchive() {
    close();
}

bool ChmArchive::open(const QString& path) {
    // Closing first means a second open never keeps the earlier handle alive.
    close();
    m_file = chm_open(QFile::encodeName(path).constData());
    return m_file != nullptr;
}

void ChmArchive::close() {
    if (m_file)
        chm_close(m_file);
    m_file = nullptr;
}

bool ChmArchive::contains(const QString& name) const {
    chmUnitInfo unit{};
    return m_file && chm_resolve_object(m_file, objectName(name).constData(), &unit) == CHM_RESOLVE_SUCCESS;
}

QByteArray ChmArchive::read(const QString& name) const {
    chmUnitInfo unit{};
    if (!m_file || chm_resolve_object(m_file, objectName(name).constData(), &unit) != CHM_RESOLVE_SUCCESS)
        return {};
    // The array is sized to the object's length, then cut to what chm_retrieve_object delivered. A
    // negative count leaves it empty.
    QByteArray data(static_cast<qsizetype>(unit.length), Qt::Uninitialized);
    const LONGINT64 got = chm_retrieve_object(m_file, &unit, reinterpret_cast<unsigned char*>(data.data()), 0,
                                              static_cast<LONGINT64>(unit.length));
    data.truncate(got < 0 ? 0 : static_cast<qsizetype>(got));
    return data;
}

QStringList ChmArchive::files() const {
    QStringList names;
    if (m_file)
        chm_enumerate(m_file, CHM_ENUMERATE_NORMAL | CHM_ENUMERATE_FILES, collect, &names);
    return names;
}

} // namespace help
