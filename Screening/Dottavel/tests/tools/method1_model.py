# A model of fill method 1 (no random draws with centre scheme 0) for shapes 0 and 3, written
# apart from the library from the rules of the fill: marks, lattice, scan regions, heights, holes,
# level maps and the sort. Checks the frozen golden rows of those fills:
#   python3 method1_model.py ../golden/StandardFill.txt
import math, struct, sys, zlib

def f32(x): return struct.unpack('<f', struct.pack('<f', x))[0]
def rha(x): return math.trunc(x + 0.5) if x >= 0 else -math.trunc(-x + 0.5)

def run(A, B, M, N, shape, newmax):
    side = A + B
    D = M*M + N*N; S = A*A + B*B; mn = M + N; C2 = mn*mn
    # dot cell vector (ca, cb)
    if M != 0:
        p = B*M + N*A; q = N*B - M*A; d = M*M + N*N
        if q > 0: ca, cb = p/d, q/d
        elif q < 0:
            if p == 0: ca, cb = 0, -q/d
            else: ca, cb = -q/d, p/d
        else: ca, cb = 0, p/d
    else:
        ca, cb = A/N, B/N
    # marks
    thr = [[-3]*side for _ in range(side)]
    for r in range(side):
        if A == 0: lo, hi = 0, B
        elif B == 0: lo, hi = 0, A
        elif r < A and r < B: lo, hi = B - r*B/A, r*A/B + B
        elif r > A and r > B: lo, hi = (r*A - A*A)/B, A + B - (r*B - B*B)/A
        elif A > B: lo, hi = B - r*B/A, A + B - (r*B - B*B)/A
        else: lo, hi = (r*A - A*A)/B, r*A/B + B
        for c in range(math.ceil(lo), side):
            if c < hi: thr[r][c] = -1
    clus = [[-3 if thr[r][c] == -3 else -1 for c in range(side)] for r in range(side)]
    hgt = [[0.0]*side for _ in range(side)]
    def norm_i(v, h):
        a, b = A, B; d = a*a + b*b
        x = v - a
        p = (b*x + a*h) % d; q = (b*h - a*x) % d
        return (b*p - a*q)//d + a, (a*p + b*q)//d
    def norm_d(v, h):
        a, b = float(A), float(B); d = a*a + b*b
        x = v - a
        def rem(r):
            res = r - math.trunc(r/d)*d
            return res + d if res < 0 else res
        p = rem(b*x + a*h); q = rem(b*h - a*x)
        return (b*p - a*q)/d + a, (a*p + b*q)/d
    offs = [(0,0),(-A,B),(B-A,A+B),(B,A),(A+B,A-B),(A,-B),(A-B,-A-B),(-B,-A),(-A-B,B-A)]
    def shortest(fv, fh, tv, th):
        fv, fh = norm_d(fv, fh); tv, th = norm_d(tv, th)
        best = None
        for o in offs:
            ev = tv + o[0] - fv; eh = th + o[1] - fh
            dd = ev*ev + eh*eh
            if best is None or dd < best[0]: best = (dd, ev, eh)
        return best
    sd = math.sqrt(S); P = sd / math.sqrt(D)
    def frame(v, h, fold):
        if M == 0:
            x = (B*h - A*v)/sd; y = -(B*v + A*h)/sd
        else:
            p = A*N + B*M; q = B*N - A*M; s = sd*math.sqrt(D)
            x = (q*h - p*v)/s; y = -(q*v + p*h)/s
        if fold:
            x = x - P/2 if x > 0 else x + P/2
            y = y - P/2 if y > 0 else y + P/2
        return x, y
    H = sd/(2*N) if M == 0 else sd/(2*math.sqrt(D))
    E = 0.98
    def height(v, h, fold):
        x, y = frame(v, h, fold)
        if shape == 0:
            return math.hypot(x, y)/P
        x, y = y, x  # pp 0
        X, T = abs(x), abs(y)
        mir = T > H
        if mir: T = 2*H - T
        near = H > X
        base = H if near else (1-2*E)*H
        upper = base - X*E if near else base + X*E
        lower = (H-X)*E if near else (X-H)*E
        flip = False
        if lower < T < upper:
            a = H - X; wr = (1-E)*H
            flip = T > a*E + wr/2
            if flip: X, T = abs(a), abs(H-T)
            u = (T - (H-X)*E)/wr
            if flip: u = 1-u
            ht = wr*u + H
        else:
            flip = T >= upper
            if flip: X, T = abs(H-X), abs(H-T)
            ht = T/E + X
            if flip: ht = (3-E)*H - (T/E + X)
        if mir:
            if flip: X = abs(H-X)
            ht = 2*((3-E)*H - abs(H-X)) - ht
        return abs(ht)
    crit = 0.35 if shape == 0 else P/2
    def theo(idx, hole):
        i = idx // mn; j = idx % mn - M
        a = N*i - M*j; b = N*j + M*i
        if not (0 <= a < D and 0 <= b < D): return None
        p = B*N - A*M; q = B*M + A*N
        v = (p*i - q*j)/D + A; h = (p*j + q*i)/D
        if hole: v += (cb-ca)/2; h += (ca+cb)/2
        return v, h
    # Stuf_fill
    for idx in range(C2):
        c0 = theo(idx, False)
        if c0 is None: continue
        v, h = c0
        vs = v - cb/2 + ca/2; hs = h - ca/2 - cb/2
        for r in range(math.trunc(vs - ca) - 1, math.trunc(vs + cb) + 2):
            t = r - vs + ca
            if ca == 0: lo, hi = -2, (rha(cb) if cb != 0 else rha(ca)) + 2
            elif cb == 0: lo, hi = -2, rha(ca) + 2
            elif cb > ca:
                if t < ca: lo, hi = rha((ca-t)*cb/ca)-2, rha(t*ca/cb+cb)+2
                elif t < cb: lo, hi = rha((t-ca)*ca/cb)-2, rha(t*ca/cb+cb)+2
                else: lo, hi = rha((t-ca)*ca/cb)-2, rha(ca+cb-(t-cb)*cb/ca)+2
            else:
                if t < cb: lo, hi = rha((ca-t)*cb/ca)-2, rha(t*ca/cb+cb)+2
                elif t < ca: lo, hi = rha((ca-t)*cb/ca)-2, rha(ca+cb-(t-cb)*cb/ca)+2
                else: lo, hi = rha((t-ca)*ca/cb)-2, rha(ca+cb-(t-cb)*cb/ca)+2
            for c in range(rha(lo + hs), rha(hi + hs)):
                pv, ph = r, c
                if not (0 <= pv < side and 0 <= ph < side) or thr[pv][ph] == -3:
                    pv, ph = norm_i(pv, ph)
                _, dv, dh = shortest(v, h, pv, ph)
                val = height(dv, dh, False)
                if thr[pv][ph] < 0 or hgt[pv][ph] > f32(val):
                    thr[pv][ph] = rha(val); hgt[pv][ph] = f32(val); clus[pv][ph] = idx
    # Allocate_clusters(crit)
    def clus_at(v, h):
        pv, ph = math.trunc(v), math.trunc(h)
        if not (0 <= pv < side and 0 <= ph < side) or thr[pv][ph] == -3:
            pv, ph = norm_i(pv, ph)
        return clus[pv][ph]
    for r in range(side):
        for c in range(side):
            if thr[r][c] == -3: continue
            if not hgt[r][c] > crit or not (0 <= clus[r][c] < C2): continue
            k = clus[r][c]
            v, h = theo(k, False)
            best = [1e30, -1]
            def tryh(dot):
                hc = theo(dot, True)
                if hc is None: return
                dd = shortest(r, c, hc[0], hc[1])[0]
                if dd < best[0]: best[0], best[1] = dd, dot
            every = False
            for pr in ((v-cb+ca, h-ca-cb), (v-cb, h-ca), (v+ca, h-cb)):
                f = clus_at(*pr)
                if f >= C2: every = True; break
                if f >= 0: tryh(f)
            if every:
                for dot in range(C2): tryh(dot)
            else: tryh(k)
            if best[1] >= 0: clus[r][c] = best[1] + C2
    # Stuf_fill_clustered with the (theoretical, scheme 0) centres
    for r in range(side):
        for c in range(side):
            k = clus[r][c]
            if thr[r][c] == -3 or k < 0: continue
            hole = k >= C2
            cv, ch = theo(k - C2 if hole else k, hole)
            _, dv, dh = shortest(cv, ch, r, c)
            val = height(dv, dh, hole)
            hgt[r][c] = f32(val) if val < 1e29 else (f32(1e10 - hgt[r][c]) if hole else f32(hgt[r][c] + 1e10))
    # Stuf_sortAdv2 mode 0
    lists = [[] for _ in range(2*C2)]
    for r in range(side):
        for c in range(side):
            if thr[r][c] != -3 and clus[r][c] >= 0: lists[clus[r][c]].append((r, c))
    def qcksrt(arr):  # arr[1..n] of keys (height) with payload; ascending
        n = len(arr) - 1; l, ir = 1, n; st = []; s = 0
        key = lambda e: e[0]
        while True:
            if ir - l + 1 < 7:
                for j in range(l+1, ir+1):
                    a = arr[j]; i = j - 1
                    while i > 0 and i >= l and key(arr[i]) > key(a):
                        arr[i+1] = arr[i]; i -= 1
                    arr[i+1] = a
                if not st: return
                ir = st.pop(); l = st.pop(); continue
            i, j = l, ir
            s = (s*211 + 1663) % 7875
            qi = l + ((ir - l + 1)*s)//7875
            a = arr[qi]; arr[qi] = arr[l]
            while True:
                while j > 0 and key(arr[j]) > key(a): j -= 1
                if j <= i: arr[i] = a; break
                arr[i] = arr[j]; i += 1
                while i <= n and key(a) > key(arr[i]): i += 1
                if j <= i: i = j; arr[i] = a; break
                arr[j] = arr[i]; j -= 1
            if ir - i >= i - l: st += [i+1, ir]; ir = i - 1
            else: st += [l, i-1]; l = i + 1
    sorted_lists = []
    for L in lists:
        arr = [None] + [(hgt[r][c], r, c) for (r, c) in L]
        if len(L) > 0: qcksrt(arr)
        sorted_lists.append(arr[1:])
    cnt = [len(L) for L in lists]
    Kd = max(cnt[:C2]); Kh = max(cnt[C2:])
    def mapl(rng, K):
        m = []
        for k in range(K):
            n_ = sum(1 for x in rng if x > k)
            m.append(n_/D - 1 if k == 0 else m[-1] + n_/D)
        return m
    dm = mapl(cnt[:C2], Kd); hm = mapl(cnt[C2:], Kh) if Kh else []
    ld = dm[-1] if dm else 0.0; lh = hm[-1] if hm else 0.0
    maxl = math.trunc(ld + 1.0 + lh + 1.0 + 0.5)
    scale = False; factor = 1.0
    if newmax >= 1 and newmax != maxl:
        factor = float(newmax // maxl) if newmax >= maxl else newmax/maxl; scale = True
    top = (newmax if scale else maxl) - 1
    clamp = lambda x: int(max(0.0, min(float(top), math.trunc(x))))
    for c in range(C2):
        for k, (_, r, cc) in enumerate(sorted_lists[c]):
            thr[r][cc] = clamp(0*factor/D + dm[k]*factor) if scale else clamp(dm[k] + 0.99999)
    for c in range(C2):
        n_ = cnt[C2+c]
        for j, (_, r, cc) in enumerate(sorted_lists[C2+c]):
            m = hm[n_-1-j]
            thr[r][cc] = clamp(newmax - math.trunc(0*factor/D + m*factor) - 1) if scale else clamp(maxl - math.trunc(m + 0.999999) - 1)
    final = newmax if (scale or newmax > 0) else maxl
    data = b''.join(struct.pack('<i', thr[r][c]) for r in range(side) for c in range(side))
    return zlib.crc32(data) ^ final, final

def main(frozen):
    # Every frozen row of fill method 1, centre scheme 0, shape 0 or 3 must match the model.
    import re
    checked = 0
    for line in open(frozen):
        name, value = line.split()
        m = re.fullmatch(r'a(\d+)_b(\d+)_m(\d+)_n(\d+)_shape([03])_method1_max(-?\d+)_scheme0', name)
        if not m:
            continue
        A, B, M, N, shape, newmax = (int(g) for g in m.groups())
        crc, _ = run(A, B, M, N, shape, newmax)
        if crc != int(value, 16):
            print('%s: model 0x%08x, frozen %s' % (name, crc, value))
            return 1
        checked += 1
    print('%d rows agree with the model' % checked)
    return 0 if checked > 0 else 1


if __name__ == '__main__':
    sys.exit(main(sys.argv[1]))
