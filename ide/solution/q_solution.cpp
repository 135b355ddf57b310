// A solution object: a fresh options catalogue owned by it and an empty root folder.
#include "ide/solution/q_solution.h"

CQSolution::CQSolution() : m_settings(std::make_unique<CQSolutionSetting>(this)), m_root(u"root", nullptr) {}
