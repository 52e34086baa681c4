#pragma once

#include "cards/JobStamp.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <filesystem>
#include <optional>

namespace bingo::report {

/// A complete XMP packet for QPdfWriter::setDocumentXmpMetadata(): the usual document
/// description (dc:title "Bingo", creator tool, dates) and the job's stamp, which rebuilds
/// exactly the cards on the pages, in a namespace of the program's own. madeAt dates it.
[[nodiscard]] QByteArray jobXmpMetadata(const cards::JobStamp& stamp, const QDateTime& madeAt);

/// The job stamp of a PDF this program saved: found in its uncompressed XMP metadata, within
/// the first megabyte of the file (no more is read, whatever its size). nullopt for a file
/// that is not a PDF, has no stamp or a malformed one. Throws shell::Error (message in
/// Traditional Chinese) when the file cannot be read or is not a regular file. The path is
/// taken as its bytes: a name that is not UTF-8 is found all the same.
[[nodiscard]] std::optional<cards::JobStamp> readJobStamp(const std::filesystem::path& pdfPath);

} // namespace bingo::report
