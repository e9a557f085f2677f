#pragma once
#include <memory>

class QMainWindow;

// The program's main window.
std::unique_ptr<QMainWindow> CreeFenetrePrincipale();
