#!/usr/bin/env python3
"""Train the voLogP and voLogD74 networks and generate their constant tables.

Run by hand from the repository root (not part of the build or of CI):

    python3 tools/train_networks.py --data-dir <folder with logp_train.csv, logd74_train.csv>

Needs numpy, scikit-learn and matplotlib (training only; the library does not
depend on them). Steps:

1. Builds tools/network_features (standalone CMake build in build/tools/ unless
   --features-tool is given) and runs it on both property files: the network
   inputs are exactly what the library computes at run time.
2. Normalisation: the fixed (mean, deviation) pairs below; every other pair is
   the mean and population deviation over the training file (deviation 1 where
   an input is constant).
3. A fixed split (seed below) holds out 15 % of the file. The weight decay is
   chosen on the other 85 % alone (an inner 80/20 split); the shipped model
   is the 85-128-64-1 / 108-128-64-1 ReLU network (scikit-learn MLPRegressor,
   Adam, L2 weight decay, early stopping on 10 % of its training rows)
   trained on the 85 % and scored on the held-out 15 %. 5-fold
   cross-validation over the whole file with the chosen weight decay gives the
   cross-validated metrics.
4. Writes src/descriptors/network_weights.cpp (the tables and the voLogP
   description with the held-out figures), models/network_metrics.json,
   models/networks_pred_vs_measured.png and
   tests/descriptors/network_check_values.inc (inputs-to-output checks for a
   few molecules, evaluated here with the same arithmetic as the library).
"""

import os

# One BLAS thread: the networks are small, and threaded BLAS only spins here.
for _var in ("OMP_NUM_THREADS", "OPENBLAS_NUM_THREADS", "MKL_NUM_THREADS"):
    os.environ.setdefault(_var, "1")

import argparse
import hashlib
import json
import subprocess
import sys
import tempfile

import numpy as np

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SEED = 20261212
HIDDEN = (128, 64)

# (mean, deviation) pairs that are fixed; all others come from the training set.
SUBNORMAL_ZAGREB_LOGP = 4e-323
LOGP_FIXED = {
    0: (1.0, 1.0), 1: (0.0, 1.0),
    2: (0.95190349366, 1.3009013839), 25: (3.7138492872, 3.0241040567), 26: (2.0213065956, 1.7024970972),
    39: (0.0, 1.0), 40: (0.0, 1.0), 50: (0.0, 1.0), 51: (0.0, 1.0), 52: (0.0, 1.0), 53: (0.0, 1.0), 62: (0.0, 1.0),
    63: (5.4942816857, 6.9252577524), 64: (3.6870593765, 4.177883195), 65: (1.516214946, 1.5113063757),
    66: (3.6193796021, 2.8796090573), 67: (1.6823593921, 1.1176649516), 68: (1.0838555538, 0.73948459394),
    69: (1.5135516215, 1.5111252677), 70: (4.0832680558, 2.595210131),
    71: (0.0, 1.0), 72: (10.070730221, 4.4036211941), 73: (5.8063887725, 2.7668046114),
    74: (SUBNORMAL_ZAGREB_LOGP, 1.0), 75: (-2.6907765632, 1.5350336144), 76: (0.0, 1.0), 77: (0.0, 1.0),
    78: (3.9e-322, 1.0), 79: (2.1297168916, 0.51280305755), 80: (0.4355320002, 0.28777457826),
    81: (0.34179937947, 0.13492968484), 82: (0.0, 1.0),
}
LOGD_FIXED = {
    0: (1.0, 1.0), 1: (0.0, 1.0), 2: (1.0820786603, 1.4243023524), 63: (8.0395990167, 7.638821687),
    74: (3.7478107236, 1.2830980679), 92: (0.0, 1.0), 93: (17.114758483, 6.3046684687),
    94: (10.298059953, 3.8588981357), 95: (8e-323, 1.0), 96: (-4.2642674582, 1.2755220425),
    97: (0.0, 1.0), 98: (0.0, 1.0), 99: (-1.48, 1.0), 100: (-1.48, 1.0),
    101: (0.3240339215, 0.19915591708), 102: (0.38040601907, 0.080470620861),
    103: (0.0, 1.0), 104: (0.0, 1.0), 105: (0.0, 1.0), 106: (0.0, 1.0), 107: (0.0, 1.0),
}

MODELS = {
    "logp": {"file": "logp_train.csv", "inputs": 85, "fixed": LOGP_FIXED, "name": "voLogP",
             "symbol": "LogP"},
    "logd74": {"file": "logd74_train.csv", "inputs": 108, "fixed": LOGD_FIXED, "name": "voLogD74",
               "symbol": "LogD74"},
}

# Molecules whose outputs the unit test checks against this script's evaluation.
CHECK_SMILES = ["CCO", "c1ccccc1O", "CC(=O)Nc1ccc(O)cc1", "CN1CCN(CC1)c1ccc(cc1)C(=O)O", "[H][H]"]


def sha256(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        for chunk in iter(lambda: f.read(1 << 20), b""):
            h.update(chunk)
    return h.hexdigest()


def build_tool():
    build = os.path.join(ROOT, "build", "tools")
    subprocess.run(["cmake", "-S", os.path.join(ROOT, "tools"), "-B", build, "-DCMAKE_BUILD_TYPE=Release"],
                   check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["cmake", "--build", build, "-j2", "--target", "network_features"], check=True,
                   stdout=subprocess.DEVNULL)
    return os.path.join(build, "network_features")


def run_tool(tool, model, csv_path, inputs):
    out = subprocess.run([tool, model, csv_path], check=True, capture_output=True, text=True).stdout
    rows, y, wc, x = [], [], [], []
    errors = 0
    for line in out.splitlines():
        parts = line.split("\t")
        if parts[1] == "ERROR":
            errors += 1
            continue
        rows.append(int(parts[0]))
        y.append(float(parts[1]))
        wc.append(float(parts[2]))
        vec = [float(v) for v in parts[3:]]
        assert len(vec) == inputs, (len(vec), inputs)
        x.append(vec)
    return np.array(rows), np.array(y), np.array(wc), np.array(x, dtype=np.float64), errors


def normalisation(x, fixed):
    mean = x.mean(axis=0)
    std = x.std(axis=0)
    std[~(std > 0)] = 1.0
    for i, (m, s) in fixed.items():
        mean[i], std[i] = m, s
    return mean, std


def normalise(x, mean, std):
    with np.errstate(all="ignore"):
        z = (x - mean) / std
    z[~np.isfinite(z)] = 0.0
    return z


def make_net(alpha, seed):
    from sklearn.neural_network import MLPRegressor
    return MLPRegressor(hidden_layer_sizes=HIDDEN, activation="relu", solver="adam", alpha=alpha,
                        batch_size=64, learning_rate_init=1e-3, max_iter=400, early_stopping=True,
                        validation_fraction=0.1, n_iter_no_change=25, random_state=seed)


def metrics(y, p):
    err = p - y
    ss_res = float(np.sum(err ** 2))
    ss_tot = float(np.sum((y - y.mean()) ** 2))
    return {"rmse": float(np.sqrt(np.mean(err ** 2))), "mae": float(np.mean(np.abs(err))),
            "r2": 1.0 - ss_res / ss_tot, "n": int(len(y))}


def cross_validate(z, y, alpha, folds=5):
    rng = np.random.RandomState(SEED)
    order = rng.permutation(len(y))
    pred = np.zeros(len(y))
    for k in range(folds):
        test = order[k::folds]
        train = np.setdiff1d(order, test)
        net = make_net(alpha, SEED + k).fit(z[train], y[train])
        pred[test] = net.predict(z[test])
    return pred


def forward(net, z):
    """The library's evaluation, term order aside."""
    h1 = np.maximum(0.0, net.intercepts_[0] + z @ net.coefs_[0])
    h2 = np.maximum(0.0, net.intercepts_[1] + h1 @ net.coefs_[1])
    return net.intercepts_[2][0] + h2 @ net.coefs_[2][:, 0]


def c_array(name, values, per_line=4):
    vals = [repr(float(v)) for v in np.asarray(values, dtype=np.float64).ravel()]
    lines = [", ".join(vals[i:i + per_line]) for i in range(0, len(vals), per_line)]
    body = ",\n    ".join(lines)
    return f"constexpr std::array<double, {len(vals)}> {name} = {{\n    {body},\n}};\n"


def write_weights(path, trained, description):
    out = ["// Generated by tools/train_networks.py; do not edit. The trained tables of",
           "// the voLogP and voLogD74 networks (see models/network_metrics.json).",
           '#include "descriptors/network_weights.hpp"', "", "#include <array>", "",
           "namespace vorel::desc {", "", "namespace {", ""]
    for key in ("logp", "logd74"):
        t = trained[key]
        p = key.upper()
        out.append(c_array(f"{p}_FEAT_MEAN", t["mean"]))
        out.append(c_array(f"{p}_FEAT_STD", t["std"]))
        out.append(c_array(f"{p}_NN_W1", t["net"].coefs_[0]))  # inputs x 128, input-major
        out.append(c_array(f"{p}_NN_B1", t["net"].intercepts_[0]))
        out.append(c_array(f"{p}_NN_W2", t["net"].coefs_[1]))  # 128 x 64
        out.append(c_array(f"{p}_NN_B2", t["net"].intercepts_[1]))
        out.append(c_array(f"{p}_NN_W3", t["net"].coefs_[2][:, 0]))
    out.append("}  // namespace\n")
    for key, var in (("logp", "kLogPNetwork"), ("logd74", "kLogD74Network")):
        p = key.upper()
        bias = repr(float(trained[key]["net"].intercepts_[2][0]))
        out.append(f"const NetworkModel {var}{{{p}_FEAT_MEAN, {p}_FEAT_STD, {p}_NN_W1, {p}_NN_B1, "
                   f"{p}_NN_W2, {p}_NN_B2, {p}_NN_W3, {bias}}};")
    out.append(f'const char* const kLogPNetworkDescription = "{description}";')
    out.append("")
    out.append("}  // namespace vorel::desc")
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


def write_checks(path, tool, trained):
    with tempfile.TemporaryDirectory() as tmp:
        csv_path = os.path.join(tmp, "check.csv")
        with open(csv_path, "w") as f:
            f.write("smiles,value,id\n")
            for i, s in enumerate(CHECK_SMILES):
                f.write(f"{s},0,check{i}\n")
        values = {}
        for key, cfg in MODELS.items():
            rows, _, _, x, _ = run_tool(tool, key, csv_path, cfg["inputs"])
            t = trained[key]
            values[key] = dict(zip(rows.tolist(), forward(t["net"], normalise(x, t["mean"], t["std"])).tolist()))
    lines = ["// Generated by tools/train_networks.py; do not edit. Outputs of the shipped",
             "// networks for a few molecules, as the training script evaluates them.",
             "// {SMILES, voLogP, voLogD74}"]
    for i, s in enumerate(CHECK_SMILES):
        lines.append(f'{{"{s}", {values["logp"][i]!r}, {values["logd74"][i]!r}}},')
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def plot(path, results):
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    fig, axes = plt.subplots(1, 2, figsize=(11, 5))
    for ax, key in zip(axes, ("logp", "logd74")):
        r = results[key]
        y, p = r["y_cv"], r["p_cv"]
        m = r["metrics"]["cv"]
        ax.scatter(y, p, s=3, alpha=0.35)
        lo, hi = float(min(y.min(), p.min())), float(max(y.max(), p.max()))
        ax.plot([lo, hi], [lo, hi], "k--", lw=1)
        ax.set_xlabel(f"measured {MODELS[key]['symbol']}")
        ax.set_ylabel(f"{MODELS[key]['name']} (5-fold cross-validated)")
        ax.set_title(f"{MODELS[key]['name']}: RMSE {m['rmse']:.2f}, MAE {m['mae']:.2f}, R² {m['r2']:.2f}")
    fig.tight_layout()
    fig.savefig(path, dpi=110)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--data-dir", required=True)
    ap.add_argument("--features-tool", help="prebuilt network_features (default: build it)")
    ap.add_argument("--alphas", default="1e-3,1e-2,1e-1,1",
                    help="weight-decay values tried by cross-validation")
    args = ap.parse_args()
    tool = args.features_tool or build_tool()
    alphas = [float(a) for a in args.alphas.split(",")]

    trained, results, report = {}, {}, {}
    for key, cfg in MODELS.items():
        csv_path = os.path.join(args.data_dir, cfg["file"])
        rows, y, wc, x, errors = run_tool(tool, key, csv_path, cfg["inputs"])
        mean, std = normalisation(x, cfg["fixed"])
        z = normalise(x, mean, std)

        rng = np.random.RandomState(SEED)
        order = rng.permutation(len(y))
        cut = int(0.85 * len(y))
        train, hold = order[:cut], order[cut:]
        inner_cut = int(0.8 * len(train))
        inner_train, inner_val = train[:inner_cut], train[inner_cut:]

        scores = {}
        for alpha in alphas:
            net = make_net(alpha, SEED).fit(z[inner_train], y[inner_train])
            scores[alpha] = metrics(y[inner_val], net.predict(z[inner_val]))
            print(f"{key}: alpha {alpha:g}: inner validation {scores[alpha]}", file=sys.stderr, flush=True)
        alpha = min(alphas, key=lambda a: scores[a]["rmse"])

        net = make_net(alpha, SEED).fit(z[train], y[train])
        p_hold = forward(net, z[hold])
        p_cv = cross_validate(z, y, alpha)
        trained[key] = {"net": net, "mean": mean, "std": std}
        results[key] = {"y_cv": y, "p_cv": p_cv}
        report[key] = {
            "descriptor": cfg["name"],
            "data_file": cfg["file"],
            "data_sha256": sha256(csv_path),
            "rows_used": int(len(y)),
            "rows_unreadable": errors,
            "architecture": f"{cfg['inputs']}-128-64-1 ReLU",
            "weight_decay_alpha": alpha,
            "alpha_scan_inner_validation": {f"{a:g}": v for a, v in scores.items()},
            "metrics": {
                "cv": metrics(y, p_cv),
                "holdout_shipped_model": metrics(y[hold], p_hold),
                "wclogp_same_molecules": metrics(y, wc),
                "wclogp_holdout": metrics(y[hold], wc[hold]),
            },
            "split": {"seed": SEED, "cv_folds": 5, "holdout_fraction": 0.15,
                      "early_stopping_fraction": 0.1},
        }
        results[key]["metrics"] = report[key]["metrics"]
        print(f"{key}: {json.dumps(report[key]['metrics'])}", file=sys.stderr, flush=True)

    hold = report["logp"]["metrics"]["holdout_shipped_model"]
    description = f"Neural network LogP (R\u00b2={hold['r2']:.2f}, MAE={hold['mae']:.2f})"
    report["logp"]["description"] = description
    write_weights(os.path.join(ROOT, "src", "descriptors", "network_weights.cpp"), trained, description)
    write_checks(os.path.join(ROOT, "tests", "descriptors", "network_check_values.inc"), tool, trained)
    os.makedirs(os.path.join(ROOT, "models"), exist_ok=True)
    with open(os.path.join(ROOT, "models", "network_metrics.json"), "w") as f:
        json.dump({"generated_by": "tools/train_networks.py", "seed": SEED, "models": report}, f, indent=2)
        f.write("\n")
    plot(os.path.join(ROOT, "models", "networks_pred_vs_measured.png"), results)


if __name__ == "__main__":
    main()
