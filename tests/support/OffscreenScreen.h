#pragma once

#include <QByteArray>
#include <QDir>
#include <QTemporaryFile>

// Gives the offscreen platform one screen of `width` x `height` pixels, its windows framed (2 pixels all
// round, as the offscreen platform frames them) unless `framed` is false (as before a window manager has
// framed a window). Call it from a test class's static initMain(), before the application object exists.
inline void UseOffscreenScreen(int width, int height, bool framed = true) {
    static QTemporaryFile config(QDir::tempPath() + QStringLiteral("/korvalisto-screen-XXXXXX.json"));
    if (!config.open())
        return;
    config.resize(0);
    config.write(QStringLiteral(R"({"windowFrameMargins": %3, "screens": [{"name": "screen", "x": 0, "y": 0,)"
                                R"( "width": %1, "height": %2, "logicalDpi": 96}]})")
                     .arg(width)
                     .arg(height)
                     .arg(framed ? QStringLiteral("true") : QStringLiteral("false"))
                     .toUtf8());
    config.flush();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config.fileName()));
}
