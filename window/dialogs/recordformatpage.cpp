/*
 * Shows a fixed help text in a scrollable browser with a Close button. The constructor builds the
 * window and loads the text from Html(), which is static, so the text can be had without creating
 * a window. Nothing is read back from the user.
 */
#include "dialogs/recordformatpage.h"

#include <QDialogButtonBox>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace qv {

RecordFormatPage::RecordFormatPage(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("RecordFormatPage"));
    setWindowTitle(QStringLiteral("Record format"));
    auto* layout = new QVBoxLayout(this);
    m_browser = new QTextBrowser(this);
    m_browser->setOpenExternalLinks(false);
    m_browser->setHtml(Html());
    layout->addWidget(m_browser);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The Close button has Qt's reject role, so a click on it arrives as rejected; the box has no
    // button that would emit accepted.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    layout->addWidget(buttons);
    // Only a starting size: the layout lets the browser grow and shrink with the window.
    resize(560, 520);
}

QString RecordFormatPage::Html() {
    // The pieces are joined with nothing between them, so one that breaks off within a sentence
    // needs its trailing space. A literal > is written as &gt;, and \n breaks a line only inside
    // <pre>. The text restates rules that the record parser applies, so a change to the notation
    // must be made here too. The geneD example has to keep obeying them: its CDS 100..150,200..260
    // lies inside the mRNA 1..150,200..500, both have the intron 151..199, and 1..99 and 261..500
    // remain as the untranslated parts.
    return QStringLiteral(
        "<h3>Gene records</h3>"
        "<p>Each record starts with a header line: <tt>&gt;</tt> and the gene's name (the "
        "whole rest of the line, spaces included). The lines after it give the gene's CDS "
        "location; a line that ends with <tt>)</tt> completes the record. Empty lines are "
        "skipped.</p>"
        "<ul>"
        "<li><tt>12..80</tt>: a range, both ends counted; a single number such as <tt>5</tt> "
        "is one base. A line that starts with a number is the gene's one exon.</li>"
        "<li><tt>join(12..80,200..311)</tt>: the exons in order on the forward strand.</li>"
        "<li><tt>complement(join(12..80,200..311))</tt>: the reverse strand; the ranges are "
        "written in ascending order and read from the highest position down.</li>"
        "<li><tt>join(complement(200..311),complement(12..80))</tt>: the reverse strand too, "
        "each range with its own <tt>complement</tt>, written from the highest down.</li>"
        "</ul>"
        "<p>The keywords <tt>join</tt> and <tt>complement</tt> are lower case. A location may "
        "go on over several lines: break it after a comma. Exons must not overlap and must "
        "leave an intron of at least one base between them.</p>"
        "<h4>The whole transcript</h4>"
        "<p>After the CDS, a line that starts with <tt>mRNA</tt> may give the transcript's "
        "exons, untranslated parts included, in the same notation: "
        "<tt>mRNA join(1..150,200..500)</tt>. The CDS must lie inside these exons (each CDS "
        "intron an intron of the mRNA); where it does not, a message says so and the gene is "
        "drawn from its CDS alone. The diagram then draws the untranslated parts as lower "
        "boxes; the summary stays that of the CDS. A record whose only location is its "
        "<tt>mRNA</tt> line is a non-coding transcript: drawn as its exons alone and left out "
        "of the summary.</p>"
        "<h4>Examples</h4>"
        "<pre>&gt;geneA\njoin(12..80,200..311,400..452)\n\n"
        "&gt;geneB\ncomplement(join(1000..1100,\n1300..1420))\n\n"
        "&gt;geneC\n500..860\n\n"
        "&gt;geneD\njoin(100..150,200..260)\nmRNA join(1..150,200..500)</pre>"
        "<p>Plot, Parse (F5) reads the records, writes the summary beside the document and "
        "draws the diagram. Records it cannot read are listed in the Problems list with their "
        "line numbers.</p>");
}

}  // namespace qv
