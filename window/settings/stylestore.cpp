#include "settings/stylestore.h"

#include <QColor>
#include <QSettings>

namespace qv::settings {

namespace {

const char* const kGroup = "Style";

QSettings Store() {
    return QSettings(QStringLiteral("Quorvel"), QStringLiteral("Quorvel"));
}

// Colours are kept as "#rrggbb", readable in the settings file.
QString ColorText(drawing::Color color) {
    return QColor(drawing::RedOf(color), drawing::GreenOf(color), drawing::BlueOf(color)).name();
}

drawing::Color ReadColor(const QSettings& settings, const char* key, drawing::Color fallback) {
    const QColor color(settings.value(QString::fromUtf8(key)).toString());
    return color.isValid() ? drawing::Rgb(color.red(), color.green(), color.blue()) : fallback;
}

struct ColorKey {
    const char* key;
    drawing::Color DiagramSettings::*member;
};

constexpr ColorKey kColors[] = {
    {"Exon", &DiagramSettings::m_clrExon},           {"Intron", &DiagramSettings::m_clrIntron},
    {"Phase0", &DiagramSettings::m_clrPhase0},       {"Phase1", &DiagramSettings::m_clrPhase1},
    {"Phase2", &DiagramSettings::m_clrPhase2},       {"Utr", &DiagramSettings::m_clrUtr},
    {"UtrIntron", &DiagramSettings::m_clrUtrIntron},
};

}  // namespace

DiagramSettings StyleStore::Load(const DiagramSettings& defaults) {
    DiagramSettings style = defaults;
    QSettings settings = Store();
    settings.beginGroup(QString::fromUtf8(kGroup));
    for (const ColorKey& c : kColors) {
        style.*c.member = ReadColor(settings, c.key, defaults.*c.member);
    }
    style.m_bShowPhase =
        settings.value(QStringLiteral("ShowPhase"), defaults.m_bShowPhase).toBool();
    bool ok = false;
    const int align = settings.value(QStringLiteral("PhaseAlign")).toInt(&ok);
    if (ok && align >= 0 && align <= 2) {
        style.m_nPhaseAlign = align;
    }
    return style;
}

void StyleStore::Save(const DiagramSettings& style) {
    QSettings settings = Store();
    settings.beginGroup(QString::fromUtf8(kGroup));
    for (const ColorKey& c : kColors) {
        settings.setValue(QString::fromUtf8(c.key), ColorText(style.*c.member));
    }
    settings.setValue(QStringLiteral("ShowPhase"), style.m_bShowPhase);
    settings.setValue(QStringLiteral("PhaseAlign"), style.m_nPhaseAlign);
}

void StyleStore::Reset() {
    QSettings settings = Store();
    settings.remove(QString::fromUtf8(kGroup));
}

}  // namespace qv::settings
