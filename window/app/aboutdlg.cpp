/*
 * Builds the fixed-size modal About box entirely in its constructor, placing an icon, three labels
 * and an OK button by hand in dialog units.
 */
#include "app/aboutdlg.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>

#include "dialogs/dialogunits.h"

namespace qv {

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("About Quorvel"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setModal(true);
    // One converter, made from this dialog's font, serves the window and its children, so they
    // keep their proportions together.
    const DialogUnits units(font());
    setFixedSize(units.Rect(0, 0, 235, 103).size());

    auto* icon = new QLabel(this);
    const QRect iconBox = units.Rect(11, 17, 20, 20);
    // QIcon may return a smaller pixmap than asked for, but not a larger one, so the picture does
    // not outgrow its box.
    icon->setPixmap(QIcon(QStringLiteral(":/icons/quorvel-48.png")).pixmap(iconBox.size()));
    icon->setGeometry(iconBox);

    auto* version = new QLabel(QStringLiteral("Quorvel Version 2.0"), this);
    version->setGeometry(units.Rect(40, 10, 119, 8));

    auto* contact = new QLabel(QStringLiteral("Gene Structure Group\n"
                                              "Laboratory of Comparative Genomics\n"
                                              "Institute of Plant and Animal Biology\n"
                                              "quorvel-support@example.org"),
                               this);
    // The label ends at 40 + 189 = 229 of 235 units. It can run below the OK button because it
    // starts at 24 and the button ends at 21.
    contact->setGeometry(units.Rect(40, 24, 119 + 70, 48));
    contact->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Label text cannot be selected by default; this lets the user copy the address.
    contact->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* rights = new QLabel(QStringLiteral("Copyright (C) the Quorvel authors.\n"
                                             "All rights reserved."),
                              this);
    rights->setGeometry(units.Rect(40, 78, 119 + 70, 17));
    rights->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setGeometry(units.Rect(178, 7, 50, 14));
    ok->setDefault(true);
    ok->setAutoDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace qv
