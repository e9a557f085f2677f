#pragma once
// Shared helpers: messages, numbers and texts, native file lines, colours, printing, animation.
#include "util/tavutil_messages.h"
#include "util/tavutil_nombres.h"
#include "util/tavutil_texte.h"
#include "util/tavutil_fichier.h"
#include "util/tavutil_animation.h"
#include "util/tavutil_couleurs.h"
#include "util/tavutil_impression.h"
