#pragma once
// The name of the picture file a graph is saved to ("Save graph" of the graph windows).
#include <QString>

class QWidget;

// Asks for the picture file (JPEG, PNG or bitmap; PNG by default), in the document's folder,
// else the data folder; an existing file is written over without a question. Empty when the
// user cancels.
QString ChoisitNomImageGraphe(QWidget* parent);
