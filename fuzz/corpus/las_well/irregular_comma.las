~Version
 VERS. 2.0 : v
 WRAP. NO : one line
~Well
 STRT.M 0 : s
 STOP.M 2 : s
 NULL. -999.25 : n
 WELL. W-2 : w
 DLM. COMMA : c
~Parameter
 XWELL. 5 : x
 YWELL. 6 : y
~Curve
 DEPT.M : d
 FACIES. : f
~A
0,-999.25
0.5,3
1.5,4
2,5
