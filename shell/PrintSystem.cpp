/*
 * Answers whether the print system can print. checkPrintSystem() connects, asks for the queues'
 * printer-name attributes and sorts the outcome into Ready, NoPrinter, NotAnswering or Cancelled.
 * askPrintSystem() runs that check on a worker thread and keeps the window alive with a modal
 * progress dialog. The dialog's stop button sets the shared cancel flag, which the worker's
 * timeout callback reads.
 */
#include "shell/PrintSystem.h"

#include "shell/ShellMessages.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QWidget>
#include <cerrno>
#include <cups/cups.h>
#include <memory>
#include <sys/socket.h>
#include <thread>

namespace bingo::shell {
namespace {

struct HttpClose {
    void operator()(http_t* http) const { httpClose(http); }
};
struct IppDelete {
    void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};

constexpr double PollSeconds = 0.25;

struct Waiting {
    const std::atomic<bool>& cancelled;
    QElapsedTimer since;
};

// libcups calls this each PollSeconds a request goes unanswered: 0 gives up.
int keepWaiting(http_t*, void* data) {
    auto& waiting = *static_cast<Waiting*>(data);
    // A nonzero result keeps waiting. libcups abandons the request once the flag is set or once
    // PrintSystemAnswerTimeout has passed since the request began.
    return !waiting.cancelled.load() && waiting.since.elapsed() < PrintSystemAnswerTimeout.count();
}

QString serverName() {
    return QString::fromUtf8(cupsServer());
}

} // namespace

PrintSystemCheck checkPrintSystem(const std::atomic<bool>& cancelled) {
    const std::unique_ptr<http_t, HttpClose> http(
        httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                     static_cast<int>(PrintSystemConnectTimeout.count()), nullptr));
    // The connect does not consult the flag, so a stop during it is noticed only here.
    if (cancelled.load())
        return {PrintSystemState::Cancelled, {}};
    if (!http)
        return {PrintSystemState::NotAnswering,
                messages::cannotReachPrintSystem(serverName(), messages::systemReason(errno))};

    Waiting waiting{cancelled, {}};
    waiting.since.start();
    httpSetTimeout(http.get(), PollSeconds, &keepWaiting, &waiting);
    ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
                 "printer-name");
    // cupsDoRequest() takes the request and frees it.
    const std::unique_ptr<ipp_t, IppDelete> response(cupsDoRequest(http.get(), request, "/"));
    if (cancelled.load())
        return {PrintSystemState::Cancelled, {}};
    const ipp_status_t status = cupsLastError();
    if (!response || status > IPP_STATUS_OK_CONFLICTING) {
        // A server without queues answers "not found".
        if (response && status == IPP_STATUS_ERROR_NOT_FOUND)
            return {PrintSystemState::NoPrinter, {}};
        // The elapsed time tells a request abandoned on time-out apart from one that failed with a
        // reason of its own.
        if (waiting.since.elapsed() >= PrintSystemAnswerTimeout.count())
            return {PrintSystemState::NotAnswering,
                    messages::printSystemSilent(
                        serverName(), static_cast<int>(PrintSystemAnswerTimeout.count() / 1000))};
        return {PrintSystemState::NotAnswering,
                messages::cannotReachPrintSystem(
                    serverName(),
                    messages::printSystemReason(status, QString::fromUtf8(cupsLastErrorString())))};
    }
    // One printer-name attribute is enough to call the system ready; a response without any counts
    // as no printer.
    for (ipp_attribute_t* a = ippFirstAttribute(response.get()); a != nullptr;
         a = ippNextAttribute(response.get()))
        if (ippGetName(a) != nullptr && qstrcmp(ippGetName(a), "printer-name") == 0)
            return {PrintSystemState::Ready, {}};
    return {PrintSystemState::NoPrinter, {}};
}

PrintSystemCheck askPrintSystem(QWidget* parent) {
    struct Shared {
        std::atomic<bool> cancelled{false};
        std::atomic<bool> done{false};
        PrintSystemCheck result;
    };
    // Held by a shared_ptr, so the worker and this function each keep Shared alive, whichever
    // finishes last.
    const auto shared = std::make_shared<Shared>();
    std::thread worker([shared] {
        shared->result = checkPrintSystem(shared->cancelled);
        shared->done.store(true);
    });
    QProgressDialog waiting(messages::askingPrintSystem(), messages::stopWaiting(), 0, 0, parent);
    if (parent != nullptr)
        waiting.setWindowTitle(parent->windowTitle());
    // Nothing else may start meanwhile; the window still repaints and the wait can be stopped.
    waiting.setWindowModality(Qt::ApplicationModal);
    // A check that ends within 400 ms never shows the dialog; setValue(0) starts that clock.
    waiting.setMinimumDuration(400);
    waiting.setValue(0);
    while (!shared->done.load()) {
        // Keys and clicks wait until the modal window is up: before it, one could start a
        // second command on top of this one.
        QCoreApplication::processEvents(
            waiting.isVisible() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents, 50);
        if (waiting.wasCanceled())
            shared->cancelled.store(true);
        if (!shared->done.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    worker.join();
    // Once stopped, the result is Cancelled even if the worker finished meanwhile. join() has
    // already run, so the worker no longer touches shared.
    if (shared->cancelled.load())
        return {PrintSystemState::Cancelled, {}};
    return shared->result;
}

} // namespace bingo::shell
