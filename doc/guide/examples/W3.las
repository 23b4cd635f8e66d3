~Version information
VERS.   2.0  : LAS version 2.0
WRAP.   NO   : one line per depth step
DLM.    SPACE : values separated by blanks
~Well information
STRT.M  0.0     : first measured depth
STOP.M  4.0     : last measured depth
STEP.M  0.5     : depth step
NULL.   -999.25 : undefined value
WELL.   W3      : well name
~Curve information
DEPT.M          : measured depth
FACIES.         : 1 sand, 2 shale
~Ascii
0.0  2
0.5  2
1.0  2
1.5  1
2.0  1
2.5  1
3.0  1
3.5  2
4.0  2
