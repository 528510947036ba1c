#pragma once

#include <QList>
#include <QString>

#include <vector>

namespace pw::ui {

// The open window's order of its entries: alphabetical ignoring case, as
// QString::compare(a, b, Qt::CaseInsensitive) orders them; texts that differ
// only in case in case-sensitive order, so that the order does not depend on
// the order the file system returned them in; equal texts as given. Returns
// the positions of `texts` in that order. Each text is case-folded once,
// rather than at every comparison of the sort.
std::vector<qsizetype> caselessOrder(const QList<QString>& texts);

} // namespace pw::ui
