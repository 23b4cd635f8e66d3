~Version
 VERS. 2.0 : v
 WRAP. NO : one line
~Well
 STRT.M 0 : s
 STOP.M 2 : s
 STEP.M 1 : s
 NULL. -999.25 : n
 WELL. W-1 : w
~Curve
 DEPT.M : d
 GR.API : g
~A
0 50
1 60
2 70
