#include "slope/anchors/com120.h"

CAncArray CCom120::m_anchor;
CAncTypeArray CCom120::m_ancType;
CAncSettei CCom120::m_ancSettei;
CString CCom120::m_strName;
