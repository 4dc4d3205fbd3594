#pragma once

#include <filesystem>

#include <benchmark/benchmark.h>

#include <QSettings>
#include <QString>
#include <QtGlobal>

namespace qv {

// What each benchmark's main() does: the offscreen platform unless another is asked for, a
// Qt application of the given kind, and, when a folder is named, settings of the
// benchmark's own in the temporary folder rather than the user's (recent files, style).
template <class Application>
int RunBenchmarks(int argc, char** argv, const char* settingsFolder = nullptr) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    if (settingsFolder != nullptr) {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(
                               (std::filesystem::temp_directory_path() / settingsFolder).string()));
    }
    Application application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace qv
