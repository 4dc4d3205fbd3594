/*
 * Has LibreOffice convert a metafile in a child process and loads the PNG it writes. The caller's
 * work folder holds the profile, the home and the output, so parallel runs need separate work
 * folders. Problems are reported through the result's failure text rather than thrown.
 */
#include "tests/support/libreofficeconvert.h"

#include <cstdlib>

#include <QProcess>
#include <QStandardPaths>
#include <QString>

namespace qv::test {

namespace {

QString Q(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

}  // namespace

ForeignConversion ConvertWithLibreOffice(const std::filesystem::path& emf,
                                         const std::filesystem::path& work) {
    ForeignConversion result;
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        result.failure = "soffice (libreoffice-draw-nogui) is not installed";
        return result;
    }
    QProcess process;
    // Merged so that the failure text below carries both output streams.
    process.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With no display to find, soffice cannot open a window even on a desktop machine.
    env.remove(QStringLiteral("DISPLAY"));
    env.insert(QStringLiteral("HOME"), Q(work));
    process.setProcessEnvironment(env);
    process.start(soffice, {QStringLiteral("--headless"), QStringLiteral("--norestore"),
                            QStringLiteral("--nologo"),
                            QStringLiteral("-env:UserInstallation=file://") + Q(work / "profile"),
                            QStringLiteral("--convert-to"), QStringLiteral("png"),
                            QStringLiteral("--outdir"), Q(work / "out"), Q(emf)});
    if (!process.waitForFinished(180000)) {
        process.kill();
        process.waitForFinished(5000);
        result.failure = "soffice did not finish within 180 s";
        return result;
    }
    // soffice names its output after the input, so a.emf becomes out/a.png. Success is judged by
    // whether that image loads, not by the exit code.
    const std::filesystem::path png = work / "out" / emf.filename().replace_extension(".png");
    result.image = QImage(Q(png));
    if (result.image.isNull()) {
        result.failure = "soffice wrote no readable PNG: " + process.readAll().toStdString();
    }
    return result;
}

void KeepForInspection(std::initializer_list<std::pair<std::filesystem::path, const char*>> files) {
    const char* keep = std::getenv("QUORVEL_KEEP_EMF_IMAGES");
    if (keep == nullptr) {
        return;
    }
    for (const auto& [file, name] : files) {
        // The error code overload keeps a missing file from throwing, so the remaining files are
        // still copied.
        std::error_code ignored;
        std::filesystem::copy_file(file, std::filesystem::path(keep) / name,
                                   std::filesystem::copy_options::overwrite_existing, ignored);
    }
}

}  // namespace qv::test
