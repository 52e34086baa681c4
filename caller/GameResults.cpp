/*
 * Builds a game's results from a GameSession in two forms: an HTML sheet, which writePdf lays out
 * on A4 pages through QTextDocument, and CSV text for a spreadsheet. Both read the same session
 * state (card set, calls, call times, rounds, winners, rejections) and change none of it. Each
 * write goes through commit, which puts the bytes in a QSaveFile and commits it, or throws
 * shell::Error naming the file and the reason.
 */
#include "caller/GameResults.h"

#include "caller/GameSession.h"
#include "caller/GameTexts.h"
#include "shell/Error.h"
#include "shell/ShellMessages.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QStringList>
#include <QTextDocument>

namespace bingo::caller {

namespace {

// Quotes a field only when it holds a comma, a double quote or a newline, doubling each inner
// quote: a"b,c becomes "a""b,c". Any other text passes through as it is.
QString csvField(QString text) {
    if (text.contains(u',') || text.contains(u'"') || text.contains(u'\n')) {
        text.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        return u'"' + text + u'"';
    }
    return text;
}

// Each field goes through csvField, and the row ends with its own newline, so rows can be joined
// by plain concatenation.
QString csvRow(const QStringList& fields) {
    QStringList quoted;
    for (const QString& field : fields)
        quoted << csvField(field);
    return quoted.join(u',') + u'\n';
}

// The text is HTML-escaped, so a prize or serial holding < or & shows as typed instead of being
// read as markup.
QString cell(const QString& text) {
    return QStringLiteral("<td>") + text.toHtmlEscaped() + QStringLiteral("</td>");
}

QString headerRow(const QStringList& names) {
    QString row = QStringLiteral("<tr>");
    for (const QString& name : names)
        row += QStringLiteral("<th>") + name.toHtmlEscaped() + QStringLiteral("</th>");
    return row + QStringLiteral("</tr>");
}

/// "20:31:05" out of "2026-12-12T20:31:05.120+08:00".
QString timeOfDay(const QString& at) {
    // Takes the eight characters from position 11, relying on the fixed layout of
    // GameRecord::timestamp. A shorter string gives whatever lies at those positions, or an empty
    // string.
    return at.mid(11, 8);
}

// The checks short-circuit: a failed open skips the write, and a short write skips commit. The
// QSaveFile is then never committed, and the file at path is left as it was.
void commit(QSaveFile& file, const QByteArray& bytes, const QString& path) {
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw shell::Error(
            texts::resultsNotWritten(path, shell::messages::fileFailureReason(path, file, true)),
            path);
}

} // namespace

// The rounds table gives each round, in order, a bold label row spanning its six columns, followed
// by that round's winners in the order they were confirmed. Winners show only the time of day.
QString GameResults::html() const {
    const CardSet& set = session_.cardSet();
    const Game& game = session_.game();
    QString html = QStringLiteral("<html><body style=\"font-size: 10pt;\"><h2>") +
                   texts::resultsTitle().toHtmlEscaped() + QStringLiteral("</h2><p>");
    html += texts::resultsJob(set.source, set.printedAt, set.sheets, game.range(), set.job)
                .toHtmlEscaped();
    html += QStringLiteral("</p><h3>") + texts::resultsRoundsHeading().toHtmlEscaped() +
            QStringLiteral("</h3><table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">");
    html += headerRow(texts::resultsWinnerColumns());
    const std::vector<RoundSettings>& rounds = session_.rounds();
    for (std::size_t r = 0; r < rounds.size(); ++r) {
        const int number = static_cast<int>(r) + 1;
        html += QStringLiteral("<tr><td colspan=\"6\"><b>") +
                roundLabel(number, rounds[r]).toHtmlEscaped() + QStringLiteral("</b></td></tr>");
        // The whole winner list is scanned once per round and filtered by round number. A winner
        // whose round has no entry in rounds is therefore not shown.
        for (const Winner& w : session_.winners())
            if (w.round == number)
                html += QStringLiteral("<tr>") + cell(QString::number(w.round)) + cell(w.printed) +
                        cell(QString::number(w.page)) + cell(QString::number(w.atCall)) +
                        cell(QString::number(w.calls)) + cell(timeOfDay(w.at)) +
                        QStringLiteral("</tr>");
    }
    html += QStringLiteral("</table>");
    // Unlike the CSV, the HTML leaves out the rejections section entirely when there are none. The
    // calls table is always written, even when it is empty.
    if (!session_.rejections().empty()) {
        html += QStringLiteral("<h3>") + texts::resultsRejectedHeading().toHtmlEscaped() +
                QStringLiteral("</h3><table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">") +
                headerRow(texts::resultsRejectedColumns());
        for (const Rejection& r : session_.rejections())
            html += QStringLiteral("<tr>") + cell(QString::number(r.round)) + cell(r.printed) +
                    cell(QString::number(r.calls)) + QStringLiteral("</tr>");
        html += QStringLiteral("</table>");
    }
    html += QStringLiteral("<h3>") + texts::resultsCallsHeading().toHtmlEscaped() +
            QStringLiteral("</h3><table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">") +
            headerRow(texts::resultsCallColumns());
    const std::vector<QString>& times = session_.callTimes();
    // Calls are numbered from 1. A call with no recorded time gets an empty cell instead of
    // reading past the end of callTimes.
    for (std::size_t i = 0; i < game.calls().size(); ++i)
        html += QStringLiteral("<tr>") + cell(QString::number(i + 1)) +
                cell(QString::number(game.calls()[i])) +
                cell(i < times.size() ? timeOfDay(times[i]) : QString()) + QStringLiteral("</tr>");
    return html + QStringLiteral("</table></body></html>");
}

// Sections are separated by blank lines. Every section keeps its heading row even when it is
// empty, the rounds get a section of their own (number, pattern, prize, quota), and winners and
// calls carry the full recorded timestamp rather than the time of day.
QByteArray GameResults::csv() const {
    const CardSet& set = session_.cardSet();
    const Game& game = session_.game();
    QString text = csvRow({texts::resultsTitle()});
    text +=
        csvRow({texts::resultsJob(set.source, set.printedAt, set.sheets, game.range(), set.job)});
    text += u'\n' + csvRow(texts::resultsRoundColumns());
    const std::vector<RoundSettings>& rounds = session_.rounds();
    for (std::size_t r = 0; r < rounds.size(); ++r)
        text += csvRow({QString::number(r + 1), patternLabel(rounds[r].pattern), rounds[r].prize,
                        QString::number(rounds[r].wanted)});
    text += u'\n' + csvRow(texts::resultsWinnerColumns());
    for (const Winner& w : session_.winners())
        text += csvRow({QString::number(w.round), w.printed, QString::number(w.page),
                        QString::number(w.atCall), QString::number(w.calls), w.at});
    text += u'\n' + csvRow(texts::resultsRejectedColumns());
    for (const Rejection& r : session_.rejections())
        text += csvRow({QString::number(r.round), r.printed, QString::number(r.calls)});
    text += u'\n' + csvRow(texts::resultsCallColumns());
    const std::vector<QString>& times = session_.callTimes();
    for (std::size_t i = 0; i < game.calls().size(); ++i)
        text += csvRow({QString::number(i + 1), QString::number(game.calls()[i]),
                        i < times.size() ? times[i] : QString()});
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

void GameResults::writeCsv(const QString& path) const {
    QSaveFile file(path);
    commit(file, csv(), path);
}

// The PDF is rendered entirely into memory. The inner scope closes the writer and buffer before
// pdf is handed to commit, so the file at path is touched only once the document is complete.
void GameResults::writePdf(const QString& path) const {
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setTitle(texts::resultsTitle());
        // A4 portrait with 15 mm margins on every side.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
        QTextDocument document;
        document.setHtml(html());
        document.print(&writer);
    }
    QSaveFile file(path);
    commit(file, pdf, path);
}

} // namespace bingo::caller
