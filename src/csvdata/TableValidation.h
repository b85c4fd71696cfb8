#pragma once
#include <string>
#include <vector>

namespace CsvData {

/// Checks the four tables as the game would load them (through the resources) and answers one line per
/// problem, empty when they are sound: every cell converts, every column of the row type is in the
/// header, keys are unique; daily rows 1 … 366 exist and pinned rows name real dates; journey themes are
/// 1 … 3 with orders 1 … n in table order, rewards name badges of their theme or existing boxes, the
/// last level of a theme rewards, and targets carry a score or items of the right kind; boxes hold
/// props; feedback options have texts and one of them has `Id` 5.
///
/// The tables are loaded again (replacing what was loaded). Level identifiers are not checked against
/// the level table here.
std::vector<std::string> ValidateTables();

}  // namespace CsvData
