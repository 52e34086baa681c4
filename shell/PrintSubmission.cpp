/*
 * Delivers a finished PDF either to a CUPS queue or to a file. submitPdf() checks the PDF and the
 * plan, then dispatches. toQueue() builds the job options, opens its own connection, creates a
 * job, streams the file in chunks and finishes the document. Meanwhile Patience, installed as
 * libcups's timeout callback, polls the progress callback and bounds the silence, and a scope
 * guard cancels and purges the job on any exit before hand-over. toFile() copies the bytes through
 * a QSaveFile that is renamed into place only on commit.
 */
#include "shell/PrintSubmission.h"

#include "shell/Error.h"
#include "shell/PrintSystem.h"
#include "shell/ShellMessages.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QScopeGuard>
#include <cerrno>
#include <cups/cups.h>
#include <memory>
#include <stdexcept>
#include <sys/socket.h>

namespace bingo::shell {
namespace {

// This is the size of each read and each progress step. A 1 MiB PDF goes in four chunks, with
// progress called five times, counting the first call at 0.
constexpr qint64 ChunkBytes = 256 * 1024;

// Reads libcups's last error for the calling thread, so it must run right after the failing call
// and before any other request.
QString cupsReason() {
    return messages::printSystemReason(cupsLastError(), QString::fromUtf8(cupsLastErrorString()));
}

struct HttpClose {
    void operator()(http_t* http) const { httpClose(http); }
};
using Http = std::unique_ptr<http_t, HttpClose>;

Http connectToServer() {
    Http http(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                           static_cast<int>(PrintSystemConnectTimeout.count()), nullptr));
    if (!http)
        throw shell::Error(messages::cannotReachPrintSystem(QString::fromUtf8(cupsServer()),
                                                            messages::systemReason(errno)));
    return http;
}

// A job's hand-over may wait on the server a while (a large document being spooled), but not
// for the minutes libcups would wait on its own.
constexpr std::chrono::milliseconds JobAnswerTimeout{15000};
constexpr double PollSeconds = 0.25;

/// What a hand-over waiting on the server does every PollSeconds: asks the progress callback
/// (which keeps the window answering and may stop the print), and gives up after a silence
/// of JobAnswerTimeout.
class Patience {
  public:
    // Registers this object as the callback data, so Patience must outlive the requests made on
    // http. progress_ is a reference, so the caller's callback must live as long.
    Patience(http_t* http, const SubmitProgress& progress) : progress_(progress) {
        quiet_.start();
        httpSetTimeout(http, PollSeconds, &Patience::keepWaiting, this);
    }
    // Each chunk restarts the silence clock, so the 15 seconds count from the last progress, not
    // from the start of the job.
    void advanced(qint64 done, qint64 total) {
        done_ = done;
        total_ = total;
        quiet_.restart();
    }
    [[nodiscard]] bool stopped() const { return stopped_; }
    /// Throws when the server stopped answering; call after a request failed.
    void throwIfSilent() const {
        if (timedOut_)
            throw shell::Error(
                messages::printSystemSilent(QString::fromUtf8(cupsServer()),
                                            static_cast<int>(JobAnswerTimeout.count() / 1000)));
    }

  private:
    static int keepWaiting(http_t*, void* data) {
        auto& self = *static_cast<Patience*>(data);
        // A stop from the operator is checked before the time-out. Either way, returning 0 makes
        // libcups abandon the request, and the flags let the caller tell the two cases apart.
        if (self.progress_ && !self.progress_(self.done_, self.total_)) {
            self.stopped_ = true;
            return 0;
        }
        if (self.quiet_.elapsed() >= JobAnswerTimeout.count()) {
            self.timedOut_ = true;
            return 0;
        }
        return 1;
    }

    const SubmitProgress& progress_;
    QElapsedTimer quiet_;
    qint64 done_ = 0;
    qint64 total_ = 0;
    bool stopped_ = false;
    bool timedOut_ = false;
};

class JobOptions {
  public:
    JobOptions() = default;
    // cupsAddOption may reallocate list_, so this object owns the one array and cannot be copied,
    // which frees it exactly once.
    ~JobOptions() { cupsFreeOptions(count_, list_); }
    JobOptions(const JobOptions&) = delete;
    JobOptions& operator=(const JobOptions&) = delete;

    void add(const char* name, const QByteArray& value) {
        // cupsAddOption returns the new count, and adding a name that is already present replaces
        // its value.
        count_ = cupsAddOption(name, value.constData(), count_, &list_);
    }
    [[nodiscard]] int count() const { return count_; }
    [[nodiscard]] cups_option_t* list() const { return list_; }

  private:
    int count_ = 0;
    cups_option_t* list_ = nullptr;
};

const char* sidesKeyword(Sides sides) {
    switch (sides) {
    case Sides::TwoSidedLongEdge:
        return "two-sided-long-edge";
    case Sides::TwoSidedShortEdge:
        return "two-sided-short-edge";
    case Sides::OneSided:
        break;
    }
    return "one-sided";
}

void describeJob(JobOptions& options, PdfPages holds, const PrintPlan& plan) {
    // Always said: a queue's own default (two-sided, say) must not decide how cards come out.
    options.add("sides", sidesKeyword(plan.sides));
    options.add("media", "iso_a4_210x297mm");
    options.add("copies", QByteArray::number(plan.copies));
    options.add("multiple-document-handling", plan.collate
                                                  ? "separate-documents-collated-copies"
                                                  : "separate-documents-uncollated-copies");
    options.add("collate", plan.collate ? "true" : "false");
    // Only a whole-document PDF needs the server to pick pages; a Planned PDF already holds
    // exactly the picked pages in their order. Page ranges go out ascending, so reverse order has
    // to be asked for separately through outputorder.
    if (holds == PdfPages::Document) {
        if (plan.pages.size() != static_cast<std::size_t>(plan.pageCount))
            options.add("page-ranges", plan.pageRangesText().toLatin1());
        if (plan.reverse)
            options.add("outputorder", "reverse");
    }
}

// Cancels a job and takes it out of the job history; over a connection of its own, as the one
// that created the job may be in the middle of a request.
void purgeJob(const QByteArray& queue, int jobId) {
    try {
        const Http http = connectToServer();
        // The last argument 1 purges the job, which also removes it from the history. If the
        // server refuses that, a plain cancel is tried instead.
        if (cupsCancelJob2(http.get(), queue.constData(), jobId, 1) > IPP_STATUS_OK_CONFLICTING)
            cupsCancelJob2(http.get(), queue.constData(), jobId, 0);
    } catch (const std::exception&) {
        // The job was never completed: the server aborts it once the connection is gone.
    }
}

// Create-Job on our own connection. libcups's cupsCreateJob() first looks the queue up through
// connections and timeouts of its own, which wait minutes on a silent or missing server.
int createJob(http_t* http, const QByteArray& queue, const QByteArray& title,
              const JobOptions& options) {
    char uri[HTTP_MAX_URI];
    // Only the URI's path picks the queue; the request itself goes over http to whichever server
    // that connection reached.
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     "/printers/%s", queue.constData());
    ipp_t* request = ippNewRequest(IPP_OP_CREATE_JOB);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.constData());
    cupsEncodeOptions2(request, options.count(), options.list(), IPP_TAG_OPERATION);
    cupsEncodeOptions2(request, options.count(), options.list(), IPP_TAG_JOB);
    const QByteArray resource = "/printers/" + queue;
    // cupsDoRequest() takes the request and frees it.
    ipp_t* response = cupsDoRequest(http, request, resource.constData());
    int jobId = 0;
    // A missing response, any status worse than OK_CONFLICTING or a missing job-id leaves jobId at
    // 0, which the caller treats as a refusal.
    if (response != nullptr && cupsLastError() <= IPP_STATUS_OK_CONFLICTING)
        if (ipp_attribute_t* id = ippFindAttribute(response, "job-id", IPP_TAG_INTEGER))
            jobId = ippGetInteger(id, 0);
    ippDelete(response);
    return jobId;
}

Submitted toQueue(QFile& pdf, PdfPages holds, const PrintPlan& plan,
                  const SubmitProgress& progress) {
    const QByteArray queue = plan.queue.toUtf8();
    // Without a job name, the title is the file name minus its last suffix: "cards.print.pdf"
    // becomes "cards.print".
    const QByteArray title =
        (plan.jobName.isEmpty() ? QFileInfo(pdf.fileName()).completeBaseName() : plan.jobName)
            .toUtf8();
    JobOptions options;
    describeJob(options, holds, plan);
    Http http = connectToServer();
    // Installed before createJob, so that even the wait on Create-Job is polled and bounded.
    Patience patience(http.get(), progress);
    const int jobId = createJob(http.get(), queue, title, options);
    // Before a job exists there is nothing to purge, so the guard below is set up only after this
    // check.
    if (jobId <= 0) {
        if (patience.stopped())
            return {};
        patience.throwIfSilent();
        throw shell::Error(messages::queueRefusedJob(plan.queue, cupsReason()));
    }
    bool handedOver = false;
    const auto cancelUnlessHandedOver = qScopeGuard([&] {
        if (!handedOver) {
            // The creating connection is closed first, which leaves the unfinished job for the
            // server to abort. purgeJob then uses a fresh connection.
            http.reset();
            purgeJob(queue, jobId);
        }
    });

    // Turns a failed request into its outcome. A stop through progress returns quietly, a time-out
    // throws the silence message, and anything else throws message. In every case the guard then
    // purges the job.
    const auto failed = [&patience](const QString& message) -> Submitted {
        if (patience.stopped())
            return {};
        patience.throwIfSilent();
        throw shell::Error(message);
    };
    // The final 1 marks this as the job's last document, so finishing it completes the job.
    if (cupsStartDocument(http.get(), queue.constData(), jobId, title.constData(), CUPS_FORMAT_PDF,
                          1) != HTTP_STATUS_CONTINUE)
        return failed(messages::cannotSendJob(plan.queue, cupsReason()));
    const qint64 total = pdf.size();
    qint64 done = 0;
    patience.advanced(done, total);
    // This first progress call at 0 lets the operator stop before any byte is sent.
    if (progress && !progress(done, total))
        return {};
    QByteArray chunk;
    while (!pdf.atEnd()) {
        chunk = pdf.read(ChunkBytes);
        // An empty read before the end counts as a read failure. The exception leaves through the
        // guard, which purges the job.
        if (chunk.isEmpty())
            throw shell::Error(messages::cannotReadPrintFile(
                pdf.fileName(), messages::fileFailureReason(pdf.fileName(), pdf, false)));
        if (cupsWriteRequestData(http.get(), chunk.constData(),
                                 static_cast<std::size_t>(chunk.size())) != HTTP_STATUS_CONTINUE)
            return failed(messages::cannotSendJob(plan.queue, cupsReason()));
        done += chunk.size();
        patience.advanced(done, total);
        if (progress && !progress(done, total))
            return {};
    }
    if (cupsFinishDocument(http.get(), queue.constData()) > IPP_STATUS_OK_CONFLICTING)
        return failed(messages::queueDidNotTakeJob(plan.queue, cupsReason()));
    // Set only after the server accepted the document, so every earlier return or throw cancels
    // the job.
    handedOver = true;
    return {true, jobId};
}

Submitted toFile(QFile& pdf, PdfPages holds, const PrintPlan& plan,
                 const SubmitProgress& progress) {
    // Bytes are copied unchanged, so a whole-document PDF can go to a file only when the plan
    // wants all its pages, in order, exactly once.
    if (holds == PdfPages::Document && !(plan.wholeDocumentInOrder() && plan.copies == 1))
        throw shell::Error(messages::loadedPdfToFileOnlyWhole());
    // QSaveFile writes under a temporary name; until commit() succeeds, the target file stays
    // untouched.
    QSaveFile out(plan.outputFile);
    if (!out.open(QIODevice::WriteOnly))
        throw shell::Error(messages::cannotWritePrintFile(
            plan.outputFile, messages::fileFailureReason(plan.outputFile, out, true)));
    const qint64 total = pdf.size();
    qint64 done = 0;
    if (progress && !progress(done, total))
        return {};
    while (!pdf.atEnd()) {
        const QByteArray chunk = pdf.read(ChunkBytes);
        if (chunk.isEmpty())
            throw shell::Error(messages::cannotReadPrintFile(
                pdf.fileName(), messages::fileFailureReason(pdf.fileName(), pdf, false)));
        if (out.write(chunk) != chunk.size())
            throw shell::Error(messages::cannotWritePrintFile(
                plan.outputFile, messages::fileFailureReason(plan.outputFile, out, true)));
        done += chunk.size();
        if (progress && !progress(done, total))
            return {}; // QSaveFile drops what it wrote
    }
    if (!out.commit())
        throw shell::Error(messages::cannotWritePrintFile(
            plan.outputFile, messages::fileFailureReason(plan.outputFile, out, true)));
    // A file has no job id, so it reports 0.
    return {true, 0};
}

} // namespace

Submitted submitPdf(const QString& pdfPath, PdfPages holds, const PrintPlan& plan,
                    const SubmitProgress& progress) {
    QFile pdf(pdfPath);
    if (!pdf.open(QIODevice::ReadOnly))
        throw shell::Error(messages::cannotReadPrintFile(
            pdfPath, messages::fileFailureReason(pdfPath, pdf, false)));
    // An empty file is refused before any connection or output file is opened.
    if (pdf.size() == 0)
        throw shell::Error(messages::emptyPrintFile(pdfPath));
    if (plan.pages.empty())
        throw shell::Error(messages::nothingToPrint());
    return plan.toFile() ? toFile(pdf, holds, plan, progress) : toQueue(pdf, holds, plan, progress);
}

} // namespace bingo::shell
