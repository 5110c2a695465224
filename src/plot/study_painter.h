// The graph of a study drawn with QPainter: the chance band in grey, the
// group's average path over it, the event's bar and the zero line.
#pragma once

#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QSize>
#include <string>

#include "plot/chart_files.h"
#include "research/study_graph.h"

namespace quenfar::plot {

void PaintStudyGraph(QPainter& painter, const QRectF& target, const StudyGraph& graph, const QFont& font);

// Draws the graph into the file, a PNG image or an SVG drawing by its name,
// written whole. Returns an empty text on success, else a message that
// names the file and the cause.
std::string SaveStudyGraphImage(const StudyGraph& graph, QSize size, const std::string& path);

// The graph as the bytes of a PNG image or an SVG drawing (empty when it
// could not be drawn).
std::string StudyGraphBytes(const StudyGraph& graph, QSize size, ImageFormat format);

}  // namespace quenfar::plot
