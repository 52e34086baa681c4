/*
 * Turns game state into the control window's Chinese wording, through free functions that keep no
 * state and return a new QString on each call. The small labels (patternLabel, lineLabel,
 * cardLabel, roundLabel) are the pieces that verdictText, roundStatus, winnersPanelText and
 * winnersText combine from Game, Verdict, RoundSettings and Winner values. The texts namespace
 * holds the fixed words of menus, buttons and dialogs, plus a few messages that fill in numbers,
 * paths or times.
 */
#include "caller/GameTexts.h"

#include <QStringList>

namespace bingo::caller {

// Line patterns take their numeral from counts, indexed by lineCount() - 1. For example, three
// lines gives counts[2] joined to the 條線 suffix. lineCount() must therefore lie from 1 to 12 for
// the index to stay inside the array.
QString patternLabel(Pattern pattern) {
    static const char16_t* const counts[] = {u"一", u"兩", u"三", u"四", u"五",   u"六",
                                             u"七", u"八", u"九", u"十", u"十一", u"十二"};
    switch (pattern.kind()) {
    case Pattern::Kind::Lines:
        return QString::fromUtf16(counts[pattern.lineCount() - 1]) + QStringLiteral("條線");
    case Pattern::Kind::FullCard:
        return QStringLiteral("全滿");
    case Pattern::Kind::Shape:
        // Shape leaves the switch, so that the named shapes below are compared in turn. Any shape
        // that matches none of them gets the generic custom-shape label.
        break;
    }
    if (pattern == Pattern::FourCorners)
        return QStringLiteral("四角");
    if (pattern == Pattern::Cross)
        return QStringLiteral("X 形");
    if (pattern == Pattern::Frame)
        return QStringLiteral("外框");
    if (pattern == Pattern::Plus)
        return QStringLiteral("十字");
    return QStringLiteral("自訂圖形");
}

QString lineLabel(int line) {
    if (line < 5)
        return QStringLiteral("第 %1 列").arg(line + 1);
    if (line < 10)
        return QStringLiteral("第 %1 行").arg(line - 4);
    return line == 10 ? QStringLiteral("左上到右下斜線") : QStringLiteral("右上到左下斜線");
}

// The serial is written as printedSerial formats it, and the page is the number the verdict
// carries.
QString cardLabel(const Verdict& verdict) {
    return QStringLiteral("序號 %1（第 %2 頁）")
        .arg(QString::fromStdString(printedSerial(verdict.serial)))
        .arg(verdict.page);
}

// The completed lines come first, with a full card added as one more entry. The card label and a
// line break start the text in both branches, so a winning verdict and a losing one read the same
// way at the top.
QString verdictText(const Verdict& verdict, Pattern pattern, int callCount) {
    QStringList lines;
    for (const int line : verdict.lines)
        lines << lineLabel(line);
    if (verdict.fullCard)
        lines << QStringLiteral("全滿");
    QString text = cardLabel(verdict) + u'\n';
    // atCall is dereferenced only here, so a winning verdict must carry the call that completed
    // it. With 30 calls and atCall 27, the text says the card was done 3 calls before the last
    // one.
    if (verdict.winning) {
        text += QStringLiteral("中獎（%1）：在第 %2 個號碼時完成")
                    .arg(patternLabel(pattern))
                    .arg(*verdict.atCall);
        // Completed before the last call: it could have been claimed earlier.
        text += *verdict.atCall == callCount
                    ? QStringLiteral("，就是最後叫的號碼。")
                    : QStringLiteral("，比最後叫的號碼早 %1 個。").arg(callCount - *verdict.atCall);
        if (!lines.isEmpty())
            text += QStringLiteral("\n完成的線：%1").arg(lines.join(QStringLiteral("、")));
        return text;
    }
    text += QStringLiteral("沒有中獎（%1）。").arg(patternLabel(pattern));
    if (!lines.isEmpty())
        text += QStringLiteral("\n完成的線：%1").arg(lines.join(QStringLiteral("、")));
    // The nearest way to win is listed as its missing numbers, with their count first. An empty
    // missing list gives a count of 0 and nothing after the colon.
    QStringList missing;
    for (const int n : verdict.missing)
        missing << QString::number(n);
    text += QStringLiteral("\n最接近的還差 %1 個號碼：%2")
                .arg(verdict.missing.size())
                .arg(missing.join(QStringLiteral("、")));
    return text;
}

QString winnersText(const Game& game, int limit) {
    // Returning here keeps calls().back() below from being read on an empty call list.
    if (game.callCount() == 0)
        return QStringLiteral("還沒有叫號。");
    const std::vector<int>& cards = game.justCompleted();
    QString text = QStringLiteral("叫出 %1 後，%2 張彩卷剛達成%3")
                       .arg(game.calls().back())
                       .arg(cards.size())
                       .arg(patternLabel(game.pattern()));
    const QString totals = QStringLiteral("（目前共 %1 張達成，%2 張只差一個號碼）")
                               .arg(game.winnerCount())
                               .arg(game.oneAwayCount());
    // When the last call completed no card, the totals follow on the same line, after a full stop,
    // instead of on a line of their own.
    if (cards.empty())
        return text + QStringLiteral("。") + totals;
    QStringList names;
    // At most limit cards are named, each with the page that cards::pageOfCard gives for its
    // position. With the default limit of 60 and 75 cards, 60 are named and an ellipsis follows. A
    // limit of 0 or less names none but still adds the ellipsis.
    for (std::size_t i = 0; i < cards.size() && static_cast<int>(i) < limit; ++i) {
        const int index = cards[i];
        names << QStringLiteral("%1（第 %2 頁）")
                     .arg(QString::fromStdString(printedSerial(game.card(index).serial)))
                     .arg(cards::pageOfCard(index));
    }
    if (static_cast<int>(cards.size()) > limit)
        names << QStringLiteral("……");
    return text + QStringLiteral("：") + names.join(QStringLiteral("、")) + u'\n' + totals;
}

// The prize appears only when it is not empty. The quota appears only when wanted is above 0,
// since 0 means the round has no quota.
QString roundLabel(int number, const RoundSettings& round) {
    QString text = QStringLiteral("第 %1 輪：%2").arg(number).arg(patternLabel(round.pattern));
    if (!round.prize.isEmpty())
        text += QStringLiteral("「%1」").arg(round.prize);
    if (round.wanted > 0)
        text += QStringLiteral("，%1 名").arg(round.wanted);
    return text;
}

QString roundStatus(int number, const RoundSettings& round, int winners) {
    QString text = roundLabel(number, round) + QStringLiteral("，已確認 %1 名").arg(winners);
    // The quota counts as met at wanted or more. For example, wanted 3 with 3 confirmed winners
    // already offers the next round.
    if (round.wanted > 0 && winners >= round.wanted)
        return text + QStringLiteral("：名額已滿，可以進行下一輪。");
    return text + QStringLiteral("。");
}

// Rounds are numbered from 1 by their position. Each round scans every winner and keeps those
// whose round field equals that number, and count numbers the winners again from 1 within each
// round.
QString winnersPanelText(const std::vector<RoundSettings>& rounds,
                         const std::vector<Winner>& winners) {
    QStringList lines;
    for (std::size_t r = 0; r < rounds.size(); ++r) {
        const int number = static_cast<int>(r) + 1;
        lines << roundLabel(number, rounds[r]);
        int count = 0;
        for (const Winner& w : winners) {
            if (w.round != number)
                continue;
            ++count;
            // The time of day only: the date is the game's.
            const QString time = w.at.mid(11, 5);
            lines << QStringLiteral("　%1. %2（第 %3 頁）第 %4 個號碼完成，%5 確認")
                         .arg(count)
                         .arg(w.printed)
                         .arg(w.page)
                         .arg(w.atCall)
                         .arg(time);
        }
        // A round with no confirmed winner still gets a line under its label, so every round is
        // shown.
        if (count == 0)
            lines << QStringLiteral("　還沒有得獎者");
    }
    return lines.join(u'\n');
}

namespace texts {

// The words of the texts namespace are fixed; only the functions that take arguments fill anything
// in.
QString confirmWinner() {
    return QStringLiteral("確認中獎");
}

QString rejectClaim() {
    return QStringLiteral("駁回");
}

QString setUpRound() {
    return QStringLiteral("設定這一輪…");
}

QString nextRound() {
    return QStringLiteral("下一輪…");
}

QString roundDialogTitle(int number) {
    return QStringLiteral("第 %1 輪").arg(number);
}

QString prizeLabel() {
    return QStringLiteral("獎品：");
}

QString wantedLabel() {
    return QStringLiteral("得獎名額：");
}

QString noQuota() {
    return QStringLiteral("不限");
}

QString winnersPanelTitle() {
    return QStringLiteral("得獎者");
}

// The ampersand marks the mnemonic letter in Qt, so that Alt with G opens this menu; the other
// labels below that contain an ampersand use it the same way.
QString gameMenu() {
    return QStringLiteral("遊戲(&G)");
}

QString viewMenu() {
    return QStringLiteral("檢視(&V)");
}

QString helpMenu() {
    return QStringLiteral("說明(&H)");
}

QString openPdfCommand() {
    return QStringLiteral("開啟彩卷 PDF…");
}

QString recentJobsMenu() {
    return QStringLiteral("最近的列印工作");
}

QString noRecentJobs() {
    return QStringLiteral("（沒有記下的列印工作）");
}

QString openPdfTitle() {
    return QStringLiteral("開啟彩卷 PDF");
}

QString pdfFilter() {
    return QStringLiteral("彩卷 PDF (*.pdf)");
}

QString switchSource() {
    return QStringLiteral("換過去");
}

QString drawCommand() {
    return QStringLiteral("抽號");
}

QString undoCommand() {
    return QStringLiteral("收回上一個號碼…");
}

QString checkCommand() {
    return QStringLiteral("核對序號");
}

QString newGameCommand() {
    return QStringLiteral("新的一局…");
}

QString quitCommand() {
    return QStringLiteral("結束");
}

QString boardAloneCommand() {
    return QStringLiteral("只顯示號碼盤（投影）");
}

QString keysCommand() {
    return QStringLiteral("按鍵說明");
}

QString aboutCommand() {
    return QStringLiteral("關於賓果對獎");
}

QString drawButton() {
    return QStringLiteral("抽號");
}

QString undoButton() {
    return QStringLiteral("收回…");
}

QString resultsTitle() {
    return QStringLiteral("賓果遊戲結果");
}

// An invalid printedAt and a sheets value of 0 are left out, but range and digest always appear,
// in that order.
QString resultsJob(const QString& source, const QDateTime& printedAt, int sheets, int range,
                   const QString& digest) {
    QStringList parts{QStringLiteral("彩卷：%1").arg(source)};
    if (printedAt.isValid())
        parts << QStringLiteral("列印時間 %1")
                     .arg(printedAt.toString(QStringLiteral("yyyy/MM/dd HH:mm")));
    if (sheets > 0)
        parts << QStringLiteral("%1 張").arg(sheets);
    parts << QStringLiteral("號碼 1 到 %1").arg(range) << QStringLiteral("摘要 %1").arg(digest);
    return parts.join(QStringLiteral("，"));
}

QString resultsRoundsHeading() {
    return QStringLiteral("各輪得獎者");
}

QString resultsRejectedHeading() {
    return QStringLiteral("駁回的申報");
}

QString resultsCallsHeading() {
    return QStringLiteral("叫號順序");
}

QStringList resultsRoundColumns() {
    return {QStringLiteral("輪次"), QStringLiteral("圖形"), QStringLiteral("獎品"),
            QStringLiteral("名額")};
}

QStringList resultsWinnerColumns() {
    return {QStringLiteral("輪次"),       QStringLiteral("序號"),
            QStringLiteral("頁"),         QStringLiteral("完成於第幾個號碼"),
            QStringLiteral("確認時已叫"), QStringLiteral("確認時間")};
}

QStringList resultsRejectedColumns() {
    return {QStringLiteral("輪次"), QStringLiteral("序號"), QStringLiteral("駁回時已叫")};
}

QStringList resultsCallColumns() {
    return {QStringLiteral("順序"), QStringLiteral("號碼"), QStringLiteral("時間")};
}

QString resultsNotWritten(const QString& path, const QString& reason) {
    // The two-argument arg() fills both markers in one pass, so a percent sign inside path is not
    // taken as a marker for reason.
    return QStringLiteral("無法寫入遊戲結果 %1：%2。").arg(path, reason);
}

QString exportResultsCommand() {
    return QStringLiteral("匯出結果…");
}

QString exportResultsTitle() {
    return QStringLiteral("匯出遊戲結果");
}

QString resultsFilter() {
    return QStringLiteral("PDF (*.pdf);;CSV (*.csv)");
}

QString resultsSaved(const QString& path) {
    return QStringLiteral("遊戲結果已存到 %1。").arg(path);
}

// Expected winner counts below 10 get one decimal and larger ones none. For example, 2.5 prints as
// 2.5 and 12.6 prints as 13. A firstWinnerAt of 0 or less means the pattern cannot win on these
// cards.
QString expectation(int firstWinnerAt, const std::vector<std::pair<int, double>>& expected) {
    QStringList table;
    for (const auto& [calls, winners] : expected)
        table << QStringLiteral("%1 個號碼 %2 張")
                     .arg(calls)
                     .arg(winners, 0, 'f', winners < 10 ? 1 : 0);
    const QString first =
        firstWinnerAt > 0 ? QStringLiteral("預計第一位得獎者約在第 %1 個號碼").arg(firstWinnerAt)
                          : QStringLiteral("這一輪的圖形在這批彩卷上不會出現得獎者");
    return first + QStringLiteral("；預計得獎張數：") + table.join(QStringLiteral("、")) +
           QStringLiteral("。");
}

QString audienceTitle() {
    return QStringLiteral("賓果 — 觀眾畫面");
}

QString audienceCommand() {
    return QStringLiteral("觀眾畫面（投影）");
}

QString audienceWinners(const std::vector<QString>& printed) {
    // With no winners yet, the room sees a placeholder instead of an empty list after the prefix.
    if (printed.empty())
        return QStringLiteral("還沒有得獎者");
    QStringList serials;
    for (const QString& serial : printed)
        serials << serial;
    return QStringLiteral("得獎：") + serials.join(QStringLiteral("、"));
}

QString ribbon(const std::vector<int>& calls) {
    QStringList numbers;
    for (const int number : calls)
        numbers << QString::number(number);
    // A full-width space separates the numbers, so they stand apart at room-screen size.
    return numbers.join(QStringLiteral("　"));
}

QString winnerBanner(const QString& printed) {
    return QStringLiteral("賓果！%1").arg(printed);
}

QString takeBackBanner(int number) {
    return QStringLiteral("收回號碼 %1").arg(number);
}

QString oneAwayCount(int cards) {
    return QStringLiteral("%1 張聽牌").arg(cards);
}

QString shownCardCaption(const QString& printed) {
    return QStringLiteral("彩卷 %1").arg(printed);
}

QString screenSaverReason() {
    return QStringLiteral("觀眾畫面正在投影賓果遊戲。");
}

QString showCardCommand() {
    return QStringLiteral("把對獎的彩卷給全場看");
}

QString showCardButton() {
    return QStringLiteral("給全場看");
}

QString roomScreenMenu() {
    return QStringLiteral("觀眾畫面的螢幕");
}

// The screen is numbered from 1 and shown with its name and its width × height.
QString screenItem(int number, const QString& name, QSize size) {
    return QStringLiteral("螢幕 %1：%2（%3 × %4）")
        .arg(number)
        .arg(name)
        .arg(size.width())
        .arg(size.height());
}

QString oneAwayCommand() {
    return QStringLiteral("觀眾畫面顯示聽牌數");
}

QString joinCaption() {
    return QStringLiteral("手機掃描看號碼");
}

QString phoneBoardCommand() {
    return QStringLiteral("在手機上顯示號碼盤");
}

QString copyPhoneUrlCommand() {
    return QStringLiteral("複製手機看板網址");
}

QString phonePortCommand() {
    return QStringLiteral("手機看板的連接埠…");
}

QString portTitle() {
    return QStringLiteral("手機看板的連接埠");
}

QString portLabel() {
    return QStringLiteral("連接埠：");
}

QString keysHelp() {
    // Adjacent string literals join into one text, with one key per line, separated by the
    // explicit newlines.
    return QStringLiteral("Ctrl+O　開啟彩卷 PDF（也可以把 PDF 拖進視窗）\n"
                          "數字＋Enter　叫號（在任何沒有輸入文字的地方打數字都會叫號）\n"
                          "Ctrl+D　抽號\n"
                          "Ctrl+Z　收回上一個號碼（先詢問）\n"
                          "Ctrl+F　核對序號；核對後回到叫號\n"
                          "Ctrl+Y　確認剛核對的中獎卡\n"
                          "Ctrl+L　把剛核對的彩卷給全場看，再按一次或叫下一個號碼就回到號碼盤\n"
                          "Ctrl+E　設定這一輪\n"
                          "Ctrl+R　下一輪\n"
                          "Ctrl+S　匯出結果（PDF 或 CSV）\n"
                          "Ctrl+N　新的一局（先詢問）\n"
                          "F5　開啟或關閉觀眾畫面（在「檢視」選單選的螢幕上，預設第二個螢幕）\n"
                          "F11　只顯示號碼盤，F11 或 Esc 回來\n"
                          "Ctrl+M　在手機上顯示號碼盤（開始或停止分享）\n"
                          "Esc　回到叫號\n"
                          "F1　這份說明");
}

QString about() {
    return QStringLiteral("賓果對獎：在活動現場叫號，依彩卷上印的序號核對中獎，"
                          "每一個動作都寫進遊戲紀錄。");
}

QString startNewGame() {
    return QStringLiteral("開始新的一局");
}

QString cancel() {
    return QStringLiteral("取消");
}

QString takeBack() {
    return QStringLiteral("收回");
}

QString ok() {
    return QStringLiteral("確定");
}

QString customShapeItem() {
    return QStringLiteral("自訂圖形…");
}

QString customShapeTitle() {
    return QStringLiteral("自訂圖形");
}

QString customShapeHint() {
    return QStringLiteral("點選要完成的格子（排列與卡片相同）：");
}

// The job's details go in parentheses only when at least one of them is known. The range is shown
// only when rangeKnown is true, and the time of printing is shortened to month, day and
// hour:minute.
QString windowTitle(const QString& source, const QDateTime& printedAt, int sheets, int range,
                    bool rangeKnown) {
    QStringList job;
    if (printedAt.isValid())
        job << printedAt.toString(QStringLiteral("M/d HH:mm")) + QStringLiteral(" 列印");
    if (sheets > 0)
        job << QStringLiteral("%1 張").arg(sheets);
    if (rangeKnown)
        job << QStringLiteral("號碼 1 到 %1").arg(range);
    QString title = QStringLiteral("賓果對獎 — %1").arg(source);
    if (!job.isEmpty())
        title += QStringLiteral("（%1）").arg(job.join(QStringLiteral("，")));
    return title;
}

QString callPlaceholder() {
    return QStringLiteral("號碼");
}

QString callLabel() {
    return QStringLiteral("叫號(&C)：");
}

// This overload takes no argument and gives the caption for the pattern box. It is separate from
// patternLabel(Pattern) in the enclosing namespace, which names a pattern.
QString patternLabel() {
    return QStringLiteral("中獎方式(&P)：");
}

QString rangeLabel() {
    return QStringLiteral("號碼範圍 1 到(&R)：");
}

QString serialLabel() {
    return QStringLiteral("對獎序號(&S)：");
}

} // namespace texts

} // namespace bingo::caller
