#pragma once
// The pages of the native document. A page is its head line "£1 PAGE COMMENT", its comment, and
// its sections, each an "&n KEYWORD" line followed by n lines: the rows of the experimental
// variables, of the variables from Python and of the text variables, the uncertainties, the
// constants, the options, the statistics, the page's models and fitted parameters, the Fourier
// bounds, the attached file, the indicator, the equivalence points and the labelled points.
#include <cstddef>

// Writes page `index` of tabPages (the file open for writing, the count of fitted parameters
// fixed by EcritSectionsFichier). Trailing rows whose experimental values are all missing are
// not written; a user's save also takes them off the page.
void EcritPage(int index);

// How the rows of a page's sections are written: in blocks of about octetsParBloc bytes, which,
// once a section holds blocsParalleles blocks, `fils` worker threads format ahead of the one
// that writes them, in their order (-1: one less than the processors, up to four; 0: the
// writing thread alone). The bytes are the same either way. A block of a quarter of a MiB is
// still in the processor's cache when it is written, and the rooms of the blocks formatted
// ahead, memory taken fresh at each save, are a quarter of what blocks of a MiB needed: on these
// machines each page of it cost a fault dearer than writing the page, some thirty milliseconds
// of a long recording's save. The sections of 4 MiB and more are shared out, as they were.
struct TblocsEcritureTw3 {
    std::size_t octetsParBloc = std::size_t{1} << 18;
    int blocsParalleles = 16;
    int fils = -1;
};
extern TblocsEcritureTw3 blocsEcritureTw3;

// Reads one page into a new page of the document, which becomes the current page. Called with
// the page's comment as ligneCourante (the line after its head line); returns with the first
// line after the page's sections as ligneCourante. The experimental variables are expected at
// positions 0 to NbreVariabExp - 1 of the table of quantities, as the reader of the document
// puts them. With 32 pages already, the page is not read (one line is read past the comment).
// Raises EInOutError where an integer is required and the line holds none, EFichierIncorrect for
// a count beyond the rows a page can hold, and std::bad_alloc when memory runs out.
void LitPage();

// A fit interval of a page of n rows as documents keep it: within the rows, the interval of a
// new page (0, -1) when the page has no rows or the end lies before the first row.
void BornesDansLignes(int n, int& debut, int& fin);
